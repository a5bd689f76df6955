#pragma once
// A session with CHIRRUP typed over the line as a person would: the caller
// presses Return until the menu comes (WAITCALL takes the key that wakes
// the line up; CHIRRUP's menu ignores a Return typed late), then before
// each key waits for the text CHIRRUP sends before it reads the key (the
// menu, a question, a test's prompt), pauses, and types the keys one by one.
// Because every key waits for its prompt, what the caller receives is the
// dialogue of the model, byte for byte.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/dosbox/chirrup_script.h"
#include "tests/dosbox/tcp_caller.h"

namespace chirrup_caller {

// DOSBox's own speed for real-mode programs, fixed so that runs are the
// same from one to the next and the caller's real-time pauses leave the
// machine time to answer even on a loaded host.  CHIRRUP writes again what
// a block write did not take, so a faster machine, whose writes meet a
// full buffer, loses nothing either (ChirrupBlockWrites shows it).
inline const char kCyclesTheLineKeepsUpWith[] = "fixed 3000";

struct Typing {
    std::string WakeUp = "\r";  // a blank or control character: the menu ignores it
    double BeforeKeys = 0.3;    // a person reads the prompt first
    double BetweenKeys = 0.02;  // 255 keys fit well into the block input test's 10 seconds
    double PromptSeconds = 30;  // the bound on each wait for a prompt
};

// What the caller waits for before a key: the end of CHIRRUP's last text.
// A line status reply has the driver's registers before the menu, so the
// tail is never longer than the menu's last line.
inline std::string Prompt(const std::string& sent) {
    size_t tail = std::min<size_t>(sent.size(), 19);
    return sent.substr(sent.size() - tail);
}

inline tcp_caller::CallerScript TypedOverTheLine(const chirrup_script::CallerScript& dialogue,
                                                 const Typing& typing = {}) {
    std::vector<chirrup_script::Exchange> exchanges =
        dialogue.Exchanges(std::vector<std::string>(dialogue.StatusLines(), ""));
    tcp_caller::CallerScript script;
    for (size_t i = 0; i + 1 < exchanges.size(); ++i) {
        if (i == 0) {
            script.Knock(typing.WakeUp, Prompt(exchanges[0].Sent), 1, typing.PromptSeconds);
        } else if (!exchanges[i].Sent.empty()) {
            script.WaitFor(Prompt(exchanges[i].Sent), typing.PromptSeconds);
        }
        script.Pause(typing.BeforeKeys).Type(exchanges[i + 1].Typed, typing.BetweenKeys);
    }
    if (!exchanges.back().Sent.empty()) script.WaitFor(Prompt(exchanges.back().Sent), typing.PromptSeconds);
    return script;
}

}  // namespace chirrup_caller
