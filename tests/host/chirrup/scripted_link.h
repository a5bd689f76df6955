#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "chirrup/fossil_link.h"
#include "tests/platform/sim_runtime.h"

// A caller on a FOSSIL port, played from a script: the keys it types, the
// moment its carrier goes, and what the driver answers to raw calls.  Every
// call is recorded with what the local console and the run time's waits
// showed at that moment.
class ScriptedLink final : public FossilLink {
public:
    struct Event {
        char Kind;          // T text, C char, R receive, B read block, S carrier status, X raw call
        std::string Bytes;  // sent (T, C) or received (R, B)
        RegisterFrame In{}, Out{};
        size_t ConsoleLength = 0;  // of the local console when the call was made
        size_t Waits = 0;          // waits made before the call
    };

    // Thrown when the dialogue waits for a key the script never types.
    struct OutOfKeys {};

    // Keys the caller types.  A ReadBlock takes what was typed up to the
    // next BlockEnd (or everything), 255 bytes at most; ReceiveChar takes
    // single keys and passes over the block ends.
    void Type(const std::string& keys) {
        for (char c : keys) keys_.push_back(static_cast<uint8_t>(c));
    }
    void BlockEnd() { keys_.push_back(kBlockEnd); }

    // The carrier goes as the nth read (ReceiveChar or ReadBlock) completes;
    // 0: there is none from the start.
    void CarrierLostAfterReads(int reads) { carrierReads_ = reads; }

    // How the driver answers a raw call; by default it leaves the registers.
    std::function<void(RegisterFrame&)> Driver;

    std::string Sent;
    std::vector<Event> Calls;

    std::string Kinds() const {
        std::string kinds;
        for (const Event& call : Calls) kinds.push_back(call.Kind);
        return kinds;
    }

    void SendText(const Text& text) override {
        std::string bytes(text.Chars, text.Length);
        Record('T', bytes);
        Sent += bytes;
    }
    void SendChar(uint8_t c) override {
        std::string bytes(1, static_cast<char>(c));
        Record('C', bytes);
        Sent += bytes;
    }
    uint8_t ReceiveChar() override {
        while (!keys_.empty() && keys_.front() == kBlockEnd) keys_.pop_front();
        if (keys_.empty()) throw OutOfKeys{};
        uint8_t c = static_cast<uint8_t>(keys_.front());
        keys_.pop_front();
        ++reads_;
        Record('R', std::string(1, static_cast<char>(c)));
        return c;
    }
    void ReadBlock(Text& block) override {
        block.Clear();
        while (!keys_.empty() && keys_.front() != kBlockEnd && block.Length < 255) {
            block.Append(static_cast<char>(keys_.front()));
            keys_.pop_front();
        }
        if (!keys_.empty() && keys_.front() == kBlockEnd) keys_.pop_front();
        ++reads_;
        Record('B', std::string(block.Chars, block.Length));
    }
    bool CarrierPresent() override {
        Record('S', "");
        return carrierReads_ < 0 || reads_ < carrierReads_;
    }
    void Call(RegisterFrame& registers) override {
        Record('X', "");
        Calls.back().In = registers;
        if (Driver) Driver(registers);
        Calls.back().Out = registers;
    }

private:
    static constexpr int kBlockEnd = -1;

    void Record(char kind, const std::string& bytes) {
        Event call;
        call.Kind = kind;
        call.Bytes = bytes;
        call.ConsoleLength = SimRuntime().Console.size();
        call.Waits = SimRuntime().Waits.size();
        Calls.push_back(call);
    }

    std::deque<int> keys_;
    int carrierReads_ = -1;
    int reads_ = 0;
};
