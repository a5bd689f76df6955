/*
 * Plays a scripted terminal user over loopback TCP, on a thread of its own. CallerScript only
 * queues steps; TcpCaller::Run connects, then carries them out through a Line, which does the
 * socket work and appends what happens to the shared record. The record has no lock, so it is read
 * only after the thread has been joined. The stop flag is the one thing another thread changes
 * while the script runs, and the waiting loops watch it.
 */
#include "tests/dosbox/tcp_caller.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>

namespace tcp_caller {

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kConnectRetrySeconds = 0.005;
// Also about how late a waiting loop notices its deadline or a stop, since both are checked
// between polls.
constexpr int kPollMilliseconds = 5;
// After the far end has gone, what is still in flight is read for this long.
constexpr double kDrainSeconds = 0.5;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Makes a single attempt with a new socket and returns -1 on failure, leaving the retries to Run.
// The two ports are compared as they stand because both are in network byte order.
int ConnectOnce(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // With nothing listening, a connect to a port of the ephemeral range
    // can meet itself (TCP simultaneous open): that is no peer.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0 || local.sin_port == address.sin_port) {
        close(fd);
        return -1;
    }
    int on = 1;  // a key typed is a key sent
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Makes awaited text readable in a failure message: CR (0x0D) becomes \x0D, from high digit 0 and
// low digit 13. The unsigned cast matters where char is signed, as a byte from 80h up would
// otherwise give a negative index.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F) {
            static const char kHex[] = "0123456789ABCDEF";
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// One connection: reads into the record while the script waits.
class Line {
public:
    // Holds references to the caller's record and stop flag, so it must not outlive them. Its
    // construction is the zero point of the times in the events.
    Line(int fd, CallerRecord& record, const std::atomic<bool>& stop)
        : fd_(fd), record_(record), stop_(stop), connected_(Clock::now()) {}
    ~Line() {
        if (fd_ >= 0) close(fd_);
    }

    bool Open() const { return fd_ >= 0 && !record_.PeerClosed; }
    bool Stopped() const { return stop_; }

    // Reads until `done` holds, the time is up, the far end closes or the
    // run is stopped; true when `done` held.
    bool ReadUntil(Clock::time_point deadline, const std::function<bool()>& done) {
        // The condition is tested first, so text already received still counts when the line has
        // closed, the run has stopped or the time is up.
        for (;;) {
            if (done()) return true;
            if (!Open() || stop_ || Clock::now() >= deadline) return false;
            ReadSlice();
        }
    }

    void Type(const std::string& keys) {
        if (!Open()) return;
        size_t sent = 0;
        while (sent < keys.size()) {
            // send may take only part of the keys, hence the loop. MSG_NOSIGNAL turns a write to a
            // closed connection into an error here instead of a SIGPIPE that would end the test
            // process.
            ssize_t n = send(fd_, keys.data() + sent, keys.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                record_.PeerClosed = true;
                record_.Events.push_back({LineEvent::kPeerClosed, Now(), ""});
                return;
            }
            sent += static_cast<size_t>(n);
        }
        record_.Events.push_back({LineEvent::kTyped, Now(), keys});
    }

    void HangUp() {
        if (fd_ < 0) return;
        close(fd_);
        // Marks the line as closed, so that Open turns false and the destructor does not close the
        // descriptor a second time.
        fd_ = -1;
        record_.Events.push_back({LineEvent::kHungUp, Now(), ""});
    }

    // Reads what is still in flight once the far end is done with the line.
    void Drain(Clock::time_point deadline) {
        Clock::time_point quiet = Clock::now();
        // Unlike ReadUntil this ignores the stop flag, so it can still read after a stop. Each
        // slice that brings bytes restarts the quiet period; only the deadline bounds a peer that
        // keeps sending.
        while (Open() && SecondsSince(quiet) < kDrainSeconds && Clock::now() < deadline) {
            if (ReadSlice()) quiet = Clock::now();
        }
    }

    double Now() const { return SecondsSince(connected_); }

private:
    // One short wait for data; true when bytes came.
    bool ReadSlice() {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, kPollMilliseconds) <= 0) return false;
        char buffer[4096];
        ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        // Zero is an orderly close and a negative result an error; both end the line. Setting
        // PeerClosed makes Open false, which ends the loops above.
        if (n <= 0) {
            record_.PeerClosed = true;
            record_.Events.push_back({LineEvent::kPeerClosed, Now(), ""});
            return false;
        }
        double at = Now();
        record_.Received.append(buffer, static_cast<size_t>(n));
        // The bytes of one read share one time, which keeps ArrivalSeconds as long as Received.
        record_.ArrivalSeconds.insert(record_.ArrivalSeconds.end(), static_cast<size_t>(n), at);
        record_.Events.push_back({LineEvent::kReceived, at, std::string(buffer, static_cast<size_t>(n))});
        return true;
    }

    int fd_;
    CallerRecord& record_;
    const std::atomic<bool>& stop_;
    Clock::time_point connected_;
};

Clock::time_point After(double seconds) {
    // The cast is needed because a duration in double does not convert implicitly to the clock's
    // whole ticks.
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

CallerScript& CallerScript::WaitFor(const std::string& text, double seconds) {
    steps_.push_back({Step::kWaitFor, text, seconds, 0, ""});
    return *this;
}

CallerScript& CallerScript::Pause(double seconds) {
    steps_.push_back({Step::kPause, "", seconds, 0, ""});
    return *this;
}

CallerScript& CallerScript::Type(const std::string& keys, double secondsBetweenKeys) {
    steps_.push_back({Step::kType, keys, secondsBetweenKeys, 0, ""});
    return *this;
}

CallerScript& CallerScript::StopReading(double seconds) {
    steps_.push_back({Step::kStopReading, "", seconds, 0, ""});
    return *this;
}

CallerScript& CallerScript::Knock(const std::string& keys, const std::string& text, double every, double seconds) {
    // Step holds the bound before the interval, the reverse of the parameter order.
    steps_.push_back({Step::kKnock, keys, seconds, every, text});
    return *this;
}

CallerScript& CallerScript::HangUp() {
    steps_.push_back({Step::kHangUp, "", 0, 0, ""});
    return *this;
}

uint16_t FreeTcpPort() {
    const char* folder = "/tmp/tavrix-tcp-ports";
    mkdir(folder, 0777);
    for (int attempt = 0; attempt < 100; ++attempt) {
        int probe = socket(AF_INET, SOCK_STREAM, 0);
        if (probe < 0) break;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);  // as the emulator binds it
        socklen_t length = sizeof address;
        // The port is left at zero, so bind lets the kernel choose one and getsockname reads it
        // back. The probe is closed before returning so that the server can bind the port.
        bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        close(probe);
        if (!bound) continue;
        uint16_t port = ntohs(address.sin_port);
        std::string claim = std::string(folder) + "/" + std::to_string(port);
        int fd = open(claim.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) continue;
        // LOCK_NB makes a port that is already claimed fail at once, and the next attempt tries
        // another. Each open has its own lock, so this also keeps two calls in one process apart.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return port;  // fd stays open: the claim lasts as long as the process
        close(fd);
    }
    throw std::runtime_error("no free TCP port");
}

TcpCaller::TcpCaller(uint16_t port, CallerScript script, double connectSeconds, double runSeconds)
    : port_(port), script_(std::move(script)), connectSeconds_(connectSeconds), runSeconds_(runSeconds) {
    // Started in the body, once every member is initialised, because Run uses them at once.
    thread_ = std::thread([this] { Run(); });
}

TcpCaller::~TcpCaller() {
    Stop();
    // Destroying a thread that is still joinable would terminate the program.
    if (thread_.joinable()) thread_.join();
}

void TcpCaller::Stop() { stop_ = true; }

CallerRecord TcpCaller::Finish() {
    Stop();
    return Join();
}

CallerRecord TcpCaller::Join() {
    // The check allows Join or Finish to be called again, and the destructor to follow either.
    if (thread_.joinable()) thread_.join();
    return record_;
}

void TcpCaller::Run() {
    Clock::time_point start = Clock::now();
    // Counted from before the connection, so time spent connecting comes out of the script's time.
    Clock::time_point runEnd = After(runSeconds_);
    int fd = -1;
    while (fd < 0) {
        fd = ConnectOnce(port_);
        if (fd >= 0) break;
        if (stop_ || SecondsSince(start) >= connectSeconds_) {
            record_.Failure = "could not connect to 127.0.0.1:" + std::to_string(port_);
            return;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kConnectRetrySeconds));
    }
    record_.Connected = true;
    record_.SecondsToConnect = SecondsSince(start);
    Line line(fd, record_, stop_);

    size_t matchedUpTo = 0;  // each wait looks at what came after the previous one's text
    bool hungUp = false;
    const std::vector<Step>& steps = script_.Steps();
    size_t n = 0;
    for (; n < steps.size(); ++n) {
        const Step& step = steps[n];
        // A hang-up is still carried out after a stop; other steps are not begun.
        if (line.Stopped() && step.What != Step::kHangUp) break;
        if (step.What == Step::kWaitFor || step.What == Step::kKnock) {
            const std::string& awaited = step.What == Step::kWaitFor ? step.Bytes : step.Awaited;
            size_t found = std::string::npos;
            auto arrived = [&] {
                found = record_.Received.find(awaited, matchedUpTo);
                return found != std::string::npos;
            };
            Clock::time_point deadline = std::min(After(step.Seconds), runEnd);
            bool came = false;
            if (step.What == Step::kKnock) {
                while (!came && line.Open() && !line.Stopped() && Clock::now() < deadline) {
                    // The keys go out before the text is looked for, so a knock types at least
                    // once if the line is open and time remains, even when the text is already
                    // there.
                    line.Type(step.Bytes);
                    came = line.ReadUntil(std::min(After(step.Every), deadline), arrived);
                }
            } else {
                came = line.ReadUntil(deadline, arrived);
            }
            if (!came) {
                record_.Failure = "step " + std::to_string(n + 1) + ": waited " + std::to_string(step.Seconds) +
                                  " s for " + Quoted(awaited) +
                                  (record_.PeerClosed ? ", and the far end closed the line"
                                                      : line.Stopped() ? ", and the far end's run ended" : "");
                break;
            }
            // After "menu\r\n" a wait for "menu" leaves this at 4, so a second wait for "menu"
            // needs a new one to arrive.
            matchedUpTo = found + awaited.size();
        } else if (step.What == Step::kPause) {
            // The condition never holds, so this reads for the whole pause unless the line closes
            // or the run stops.
            line.ReadUntil(std::min(After(step.Seconds), runEnd), [] { return false; });
        } else if (step.What == Step::kType) {
            // With a pause of 0.15, "xyz" goes out as three writes about 0.15 s apart. Without
            // one, the first pass sends the whole string and leaves the loop.
            for (size_t k = 0; k < step.Bytes.size(); ++k) {
                if (k > 0 && step.Seconds > 0) line.ReadUntil(std::min(After(step.Seconds), runEnd), [] { return false; });
                if (step.Seconds > 0 || k == 0) {
                    line.Type(step.Seconds > 0 ? step.Bytes.substr(k, 1) : step.Bytes);
                }
                if (step.Seconds <= 0) break;
            }
        } else if (step.What == Step::kStopReading) {
            // Nothing calls recv meanwhile, so arriving bytes wait in the socket's buffer, and
            // once that is full TCP holds the sender back.
            std::this_thread::sleep_for(std::chrono::duration<double>(step.Seconds));
        } else {
            line.HangUp();
            hungUp = true;
            // Counts the hang-up as done, so a script that ends with it is complete.
            ++n;
            break;
        }
    }
    record_.ScriptCompleted = record_.Failure.empty() && n == steps.size();
    if (record_.Failure.empty() && !record_.ScriptCompleted) record_.Failure = "the far end's run ended at step " + std::to_string(n + 1);
    if (hungUp) return;
    // The script is done: keep the line until the far end is (it closes
    // the line, or the run is stopped), then read what is left.
    line.ReadUntil(runEnd, [] { return false; });
    line.Drain(runEnd);
}

}  // namespace tcp_caller
