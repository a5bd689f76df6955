#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/software_interrupt.h"
#include "tests/host/resident/resident_fixture.h"

// The interrupt paths of resident/handlers.S, popup_points.S and
// popup_dispatch.S, step for step, over the C++ decisions they take, on a
// simulated machine with the resident manager installed (DOS 5.00, the
// InDOS byte at SimDos().InDos and the critical-error byte just before it).
// A pop-up is a host function that gets the interrupted registers; what
// the previous handlers do meanwhile is up to the test.
// A record with these low halves and Flags, the high halves zero.
inline RegisterFrame RegisterWords(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t bp, uint16_t si,
                                   uint16_t di, uint16_t ds, uint16_t es, uint16_t flags) {
    RegisterFrame regs{};
    regs.AX = ax;
    regs.BX = bx;
    regs.CX = cx;
    regs.DX = dx;
    regs.BP = bp;
    regs.SI = si;
    regs.DI = di;
    regs.DS = ds;
    regs.ES = es;
    regs.Flags = flags;
    return regs;
}

class PopupTest : public ResidentTest {
protected:
    using PopupBody = std::function<void(RegisterFrame&)>;
    using During = std::function<void()>;

    static constexpr uint8_t kAlt = 0x08;
    static constexpr uint8_t kF1 = 0x3B;

    void SetUp() override;
    // SetUp with the manager installed on another DOS version.
    void StartOnDos(uint8_t major, uint8_t minor);

    // RegisterPopup with an entry that runs body.
    bool Register(uint8_t number, uint8_t kind, uint8_t scanCode, uint8_t shiftState, PopupBody body);

    // INT 09h with scanCode at port 60h and shift in 0040:0017; true when
    // the key reached the previous handler.
    bool Key(uint8_t scanCode, uint8_t shift);
    // INT 08h and INT 28h; during runs inside the previous handler.
    void Tick(During during = {});
    void Ticks(int count);
    void Idle(During during = {});
    // The activation attempt after an INT 16h keyboard check.
    void KeyboardCheck();

    static void SetInDos(uint8_t value);
    static void SetCriticalError(uint8_t value);

    // The registers of the interrupted code; Flags is what the dispatcher
    // would push (it has no lasting effect).
    RegisterFrame Interrupted{};
    // "timer", "idle", "keyboard" for each previous-handler call, "popup N"
    // for each pop-up run, in order; with the busy word as the previous
    // handler saw it for the first three ("timer 0002").
    std::vector<std::string> Events;

private:
    void Dispatch();
    void RunPopup(uint8_t index, RegisterFrame& pack);
    void Previous(const char* name, During& during);
    std::map<uint8_t, PopupBody> bodies_;
};
