#pragma once
#include <stdint.h>

#include <atomic>
#include <thread>

// DOSBox's null-modem server listens on every network interface, and 0.74
// has no setting to change that.  For a line that waits for a person, the
// emulator is therefore made the client: it connects to a port of ours on
// 127.0.0.1, and the relay hands bytes between it and one caller at a time
// who connects to another port on 127.0.0.1.  Nothing is reachable from
// other machines.
class LoopbackRelay {
public:
    ~LoopbackRelay();
    // Listens on 127.0.0.1:callerPort and on a free loopback port for the
    // emulator (EmulatorPort()); false when either cannot be had.
    bool Listen(uint16_t callerPort);
    uint16_t EmulatorPort() const { return emulatorPort_; }
    // Accepts the emulator, then callers one after another, until the
    // emulator closes its end or Stop.
    void Start();
    void Stop();

private:
    void Run();

    int callerListener_ = -1;
    int emulatorListener_ = -1;
    uint16_t emulatorPort_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
