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

void SoftwareInterrupt(uint8_t number, RegisterFrame& regs) {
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
