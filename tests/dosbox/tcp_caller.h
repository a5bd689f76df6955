#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// A scripted caller on the far end of an emulated serial line: a TCP
// client on 127.0.0.1 that behaves like a person at a terminal.  It
// connects as soon as the port listens, then runs its script, and records
// every byte that arrives with its arrival time.
//
//   CallerScript script;
//   script.WaitFor("Q. Quit Chirrup\r\n", 20).Pause(0.3).Type("4").WaitFor("Status:", 5).HangUp();
//   TcpCaller caller(port, script);   // connects and runs on a thread of its own
//   ... start the emulator, wait for it to end ...
//   CallerRecord record = caller.Finish();
//
// Everything is bounded in time: connecting, each wait, and the whole run
// (Finish stops the script when the emulator has ended).
namespace tcp_caller {

struct Step {
    enum Kind { kWaitFor, kPause, kType, kStopReading, kHangUp, kKnock } What;
    std::string Bytes;     // kWaitFor: the text awaited; kType, kKnock: the keys
    double Seconds = 0;    // kWaitFor, kKnock: the bound; kPause, kStopReading: how long; kType: between keys
    double Every = 0;      // kKnock: how often the keys are typed again
    std::string Awaited;   // kKnock: the text awaited
};

class CallerScript {
public:
    // Reads until the text has arrived after what the previous wait took,
    // for at most `seconds`; when it does not come, the script stops there.
    CallerScript& WaitFor(const std::string& text, double seconds);
    CallerScript& Pause(double seconds);  // reading all the while
    // Sends the keys in one write, or one by one with a pause between.
    CallerScript& Type(const std::string& keys, double secondsBetweenKeys = 0);
    // A slow peer: nothing is read for a while, so the line backs up.
    CallerScript& StopReading(double seconds);
    CallerScript& HangUp();  // closes the connection; nothing runs after it
    // Types the keys every `every` seconds until the text arrives, for at
    // most `seconds`: a person pressing Return until the far end answers.
    CallerScript& Knock(const std::string& keys, const std::string& text, double every, double seconds);

    const std::vector<Step>& Steps() const { return steps_; }

private:
    std::vector<Step> steps_;
};

// Something that happened on the line, in order.
struct LineEvent {
    enum Kind { kReceived, kTyped, kHungUp, kPeerClosed } What;
    double Seconds;  // since the connection was made
    std::string Bytes;
};

struct CallerRecord {
    bool Connected = false;
    double SecondsToConnect = 0;          // from the start of the caller
    std::string Received;                 // every byte that arrived, in order
    std::vector<double> ArrivalSeconds;   // one per byte of Received, since the connection was made
    std::vector<LineEvent> Events;        // what arrived, what was typed, who closed
    bool ScriptCompleted = false;         // every step ran; false: a wait failed or the run ended first
    std::string Failure;                  // why the script stopped early
    bool PeerClosed = false;              // the far end closed the line
};

class TcpCaller {
public:
    // connectSeconds bounds the connection attempts; runSeconds the whole run.
    TcpCaller(uint16_t port, CallerScript script, double connectSeconds = 30, double runSeconds = 120);
    ~TcpCaller();
    TcpCaller(const TcpCaller&) = delete;
    TcpCaller& operator=(const TcpCaller&) = delete;

    // Asks the caller to stop (the far end is gone); a script that is
    // still running ends at its next step, reading what is left first.
    void Stop();
    // Stops, waits for the caller's thread and gives back what it saw.
    CallerRecord Finish();
    // Waits for the caller to end by itself: it hung up, the far end
    // closed the line, or the run's time was up.
    CallerRecord Join();

private:
    void Run();

    uint16_t port_;
    CallerScript script_;
    double connectSeconds_, runSeconds_;
    std::atomic<bool> stop_{false};
    CallerRecord record_;
    std::thread thread_;
};

// A TCP port that nothing listens on now, for a server about to start.
// The port stays claimed by this process (a lock file under /tmp) until it
// ends, so that parallel test processes never pick the same one.
uint16_t FreeTcpPort();

}  // namespace tcp_caller
