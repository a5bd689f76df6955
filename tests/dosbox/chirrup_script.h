#pragma once
// A caller's session with CHIRRUP, written down as the choices the caller
// makes: it gives the keys to feed the lower driver before CHIRRUP starts,
// and the bytes CHIRRUP must transmit in reply, built from its texts.
//
// The fixtures hand fed input to the receive buffer as soon as there is
// room (256 characters), so every key is there long before CHIRRUP asks.
// That matters for the block input test only: its read takes whatever the
// buffer holds, up to 255 characters.  A block of exactly 255 leaves the
// next key in the buffer for the menu; a shorter block takes everything
// after it, so it must be the last step, with the carrier dropping as the
// read takes the last key (HangUp).
#include <stdexcept>
#include <string>
#include <vector>

namespace chirrup_script {

inline const std::string kLineEnd = "\r\n";

inline const std::string kMenu =
    "\r\nFossil Test Program:\r\n"
    "  1. Echo back test\r\n"
    "  2. Block Output Test\r\n"
    "  3. Block Input Test\r\n"
    "  4. Get current line status\r\n"
    "  5. Drop DTR test (this will hang you up)\r\n"
    "  Q. Quit Chirrup\r\n";
inline const std::string kNotice =
    "CHIRRUP is part of the Tavrix system\r\n"
    "Copyright (c) the Tavrix developers";  // no line end of its own
inline const std::string kEchoIntro = "This test should echo keystrokes until you press ESC\r\n";
inline const std::string kBlockOutputIntro = "This tests the output block functions and current handshaking\r\n";
inline const std::string kBlockOutputEnd = "Test complete, press a key\r\n";
inline const std::string kBlockInputIntro =
    "Block Input Test.  For this test, we will delay about 10 seconds\r\n"
    "All data typed during this time should buffer up and be displayed\r\n"
    "at the end of the test\r\n"
    "Test Starting - NOW! (type a few characters - they won't echo)";
inline const std::string kBlockInputReceived = "\r\nTest Complete.  The following was received\r\n";
inline const std::string kLineStatusIntro = "Get Line Status:\r\n";
inline const std::string kDropDtrQuestion = "Drop DTR test:\r\n This will hang you up, are you sure? ";
inline const std::string kDropDtrRefused = "\r\nDidn't think you wanted to do that\r\n";

constexpr size_t kBlockReadMost = 255;
constexpr char kEscape = '\x1b';

inline std::string Announcement(unsigned wildcatPort) {
    return "Using Fossil Port# " + std::to_string((wildcatPort + 0xFFFFu) & 0xFFFFu) + "  (Wildcat port #" +
           std::to_string(wildcatPort) + ")";
}

// How the block input test shows what it read: control characters as a
// caret and a letter, every other byte as it is.
inline std::string ShownAsReceived(const std::string& bytes) {
    std::string shown;
    for (char c : bytes) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            shown += '^';
            shown += static_cast<char>(byte + 0x40);
        } else {
            shown += c;
        }
    }
    return shown;
}

// The caller types Typed; CHIRRUP reads it and answers with Sent.
struct Exchange {
    std::string Typed;
    std::string Sent;
};

class CallerScript {
public:
    CallerScript() { turns_.push_back({{{"", ""}}, false, kMenu}); }

    // The keys are typed over a line, each after its prompt, instead of
    // being fed before CHIRRUP starts: a block input then takes only what
    // was typed during its wait, and more choices may follow it.
    CallerScript& TypedAtPrompts() {
        typedAtPrompts_ = true;
        return *this;
    }

    // A blank or control character at the menu while the carrier is there.
    CallerScript& Ignored(const std::string& keys) {
        for (char c : keys) {
            if (static_cast<unsigned char>(c) > 0x20) throw std::logic_error("the menu takes every key above the blank");
        }
        pendingTyped_ += keys;
        return *this;
    }
    // A choice the menu does not offer (or any key once the carrier is gone).
    CallerScript& Unknown(char key) { return AddTurn({{std::string(1, key), ""}}); }
    CallerScript& Notice() { return AddTurn({{"!", kNotice}}); }
    // Typed ends with ESC, unless the carrier goes as its last key is read.
    CallerScript& Echo(const std::string& typed) { return AddTurn({{"1", kEchoIntro}, {typed, typed}}); }
    CallerScript& BlockOutput(char anyKey) {
        std::string lines = kBlockOutputIntro;
        for (int n = 1; n <= 100; ++n) lines += "TestBlock output line #" + std::to_string(n) + kLineEnd;
        return AddTurn({{"2", lines + kBlockOutputEnd}, {std::string(1, anyKey), ""}});
    }
    // What the caller types during the wait, all of which the read takes.
    CallerScript& BlockInput(const std::string& typed) {
        if (typed.size() > kBlockReadMost) throw std::logic_error("one block read takes at most 255 characters");
        AddTurn({{"3", kBlockInputIntro},
                 {typed, kBlockInputReceived + ShownAsReceived(typed) + "\r\nTotal of " + std::to_string(typed.size()) +
                             "character(s)\r\n"}});
        readTakesTheRest_ = !typedAtPrompts_ && typed.size() < kBlockReadMost;
        return *this;
    }
    // The register line comes from the driver: Transmitted() is given it.
    CallerScript& LineStatus() {
        AddTurn({{"4", kLineStatusIntro}});
        turns_.back().StatusLine = true;
        return *this;
    }
    CallerScript& DropDtr(char answer) {
        bool yes = answer == 'y' || answer == 'Y';
        if (yes) ++dtrDrops_;
        return AddTurn({{"5", kDropDtrQuestion}, {std::string(1, answer), yes ? "" : kDropDtrRefused}});
    }
    CallerScript& Quit(char key = 'q') {
        AddTurn({{std::string(1, key), ""}});
        turns_.back().After.clear();
        ended_ = true;
        return *this;
    }
    // The carrier drops as the last key is read (FIXCTL CARRIER port
    // Keys().size()): the step that read it runs to its end, and CHIRRUP
    // stops without another menu.
    CallerScript& HangUp() {
        if (!pendingTyped_.empty()) throw std::logic_error("ignored keys need a key after them");
        turns_.back().After.clear();
        ended_ = true;
        return *this;
    }

    int DtrDrops() const { return dtrDrops_; }
    size_t StatusLines() const {
        size_t n = 0;
        for (const Turn& turn : turns_) n += turn.StatusLine;
        return n;
    }

    std::string Keys() const {
        std::string keys;
        for (const Turn& turn : turns_) {
            for (const Exchange& part : turn.Parts) keys += part.Typed;
        }
        return keys;
    }

    // statusLines: the register lines of the status tests, in order, each
    // with its line end.
    std::vector<Exchange> Exchanges(const std::vector<std::string>& statusLines) const {
        if (!ended_) throw std::logic_error("a session ends with Quit or HangUp");
        if (statusLines.size() != StatusLines()) throw std::logic_error("one register line per status test");
        std::vector<Exchange> exchanges;
        size_t status = 0;
        for (const Turn& turn : turns_) {
            for (const Exchange& part : turn.Parts) exchanges.push_back(part);
            if (turn.StatusLine) exchanges.back().Sent += statusLines[status++];
            exchanges.back().Sent += turn.After;
        }
        return exchanges;
    }

    std::string Transmitted(const std::vector<std::string>& statusLines) const {
        std::string sent;
        for (const Exchange& exchange : Exchanges(statusLines)) sent += exchange.Sent;
        return sent;
    }

private:
    // One menu choice and the test it runs.
    struct Turn {
        std::vector<Exchange> Parts;
        bool StatusLine;    // the driver's register line ends the last part
        std::string After;  // the menu that follows, unless the session ends
    };

    CallerScript& AddTurn(std::vector<Exchange> parts) {
        if (ended_) throw std::logic_error("the session has ended");
        if (readTakesTheRest_) throw std::logic_error("a block read of fewer than 255 keys would take these keys too");
        parts.front().Typed = pendingTyped_ + parts.front().Typed;
        pendingTyped_.clear();
        turns_.push_back({parts, false, kMenu});
        return *this;
    }

    std::vector<Turn> turns_;
    std::string pendingTyped_;
    bool readTakesTheRest_ = false;
    bool typedAtPrompts_ = false;
    bool ended_ = false;
    int dtrDrops_ = 0;
};

// The register line of the status test: the label padded to 16, then the
// seven registers the driver left, in the order CHIRRUP shows them.
inline std::string StatusLine(const std::string& ax, const std::string& bx, const std::string& cx, const std::string& dx,
                              const std::string& ds, const std::string& es, const std::string& si) {
    return "Status:         ax=" + ax + " bx=" + bx + " cx=" + cx + " dx=" + dx + " ds=" + ds + " es=" + es + " si=" + si +
           kLineEnd;
}

}  // namespace chirrup_script
