#include "tests/platform/sim_interrupts.h"

#include <cstdlib>
#include <map>

#include "common/lower_driver.h"

namespace {
std::map<uint8_t, SimInterruptHandler>& Handlers() {
    static std::map<uint8_t, SimInterruptHandler> handlers;
    return handlers;
}
std::map<uint32_t, SimLowerDriver>& LowerDrivers() {
    static std::map<uint32_t, SimLowerDriver> drivers;
    return drivers;
}
uint32_t Key(FarPtr p) { return uint32_t{p.Segment} << 16 | p.Offset; }
}  // namespace

void SimSetInterruptHandler(uint8_t number, SimInterruptHandler handler) { Handlers()[number] = std::move(handler); }
void SimClearInterruptHandlers() { Handlers().clear(); }
void SimSetLowerDriver(FarPtr vector, SimLowerDriver driver) { LowerDrivers()[Key(vector)] = std::move(driver); }
void SimClearLowerDrivers() { LowerDrivers().clear(); }

RegisterFrame FrameFromPack(const RegisterPack& pack) {
    RegisterFrame frame{};
    frame.AX = pack.AX;
    frame.BX = pack.BX;
    frame.CX = pack.CX;
    frame.DX = pack.DX;
    frame.BP = pack.BP;
    frame.SI = pack.SI;
    frame.DI = pack.DI;
    frame.DS = pack.DS;
    frame.ES = pack.ES;
    frame.Flags = pack.Flags;
    return frame;
}

RegisterPack PackFromFrame(const RegisterFrame& frame) {
    RegisterPack pack{};
    pack.AX = frame.AX;
    pack.BX = frame.BX;
    pack.CX = frame.CX;
    pack.DX = frame.DX;
    pack.BP = frame.BP;
    pack.SI = frame.SI;
    pack.DI = frame.DI;
    pack.DS = frame.DS;
    pack.ES = frame.ES;
    pack.Flags = frame.Flags;
    return pack;
}

void SoftwareInterrupt(uint8_t number, RegisterPack& regs) {
    auto it = Handlers().find(number);
    if (it != Handlers().end() && it->second) it->second(regs);
}

void SimPassThrough(RegisterFrame& frame, FarPtr vector) {
    auto it = LowerDrivers().find(Key(vector));
    if (it == LowerDrivers().end()) std::abort();  // a test forgot to attach its driver
    it->second(frame);
}

void CallLower(RegisterFrame& frame, FarPtr lowerDriver) {
    RegisterFrame call = frame;
    // The lower driver starts with interrupts disabled, as after INT.
    call.Flags = static_cast<uint16_t>(frame.Flags & ~kInterruptFlag);
    SimPassThrough(call, lowerDriver);
    // As CallPreviousHandler: the 16-bit registers come back, the flags and
    // the frame's high halves (the caller's) stay.
    frame.AX = call.AX;
    frame.BX = call.BX;
    frame.CX = call.CX;
    frame.DX = call.DX;
    frame.SI = call.SI;
    frame.DI = call.DI;
    frame.BP = call.BP;
    frame.DS = call.DS;
    frame.ES = call.ES;
}
