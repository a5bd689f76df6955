/*
 * Opens two listening sockets on the loopback and passes bytes between their connections on one
 * background thread. Listen has to succeed before Start, because Run polls the sockets it opened.
 * Run takes the emulator's connection first and then callers; Stop ends it by setting stop_, which
 * the loops test between polls, and joining the thread.
 */
#include "tests/dosbox/loopback_relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Gives back the listening socket, or -1 with nothing left open. Port 0 lets the system choose a
// free port.
int ListenOnLoopback(uint16_t port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Asks the socket itself, since after a bind to port 0 only the system knows the number.
uint16_t PortOf(int fd) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

// Waits up to 200 ms for fd to be readable; the relay looks at stop_ between waits.
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 200) > 0;
}

// Moves one read's worth, at most 512 bytes; false on end of stream or error. A write may take
// less than asked: of 300 bytes it may take 200, and the next pass sends 100 from offset 200.
bool Forward(int from, int to) {
    char bytes[512];
    ssize_t n = read(from, bytes, sizeof bytes);
    if (n <= 0) return false;
    for (ssize_t done = 0; done < n;) {
        ssize_t w = write(to, bytes + done, static_cast<size_t>(n - done));
        if (w <= 0) return false;
        done += w;
    }
    return true;
}

}  // namespace

// The thread must end before the listeners it polls are closed.
LoopbackRelay::~LoopbackRelay() {
    Stop();
    if (callerListener_ >= 0) close(callerListener_);
    if (emulatorListener_ >= 0) close(emulatorListener_);
}

bool LoopbackRelay::Listen(uint16_t callerPort) {
    callerListener_ = ListenOnLoopback(callerPort);
    emulatorListener_ = ListenOnLoopback(0);
    if (callerListener_ < 0 || emulatorListener_ < 0) return false;
    emulatorPort_ = PortOf(emulatorListener_);
    return true;
}

void LoopbackRelay::Start() { thread_ = std::thread([this] { Run(); }); }

void LoopbackRelay::Stop() {
    stop_ = true;
    // Not joinable when Start never ran or an earlier Stop already joined, so the destructor can
    // call this again.
    if (thread_.joinable()) thread_.join();
}

void LoopbackRelay::Run() {
    int emulator = -1;
    while (!stop_ && emulator < 0) {
        if (Readable(emulatorListener_)) emulator = accept4(emulatorListener_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    // Bytes the emulator sends while nobody is on the line are dropped, as
    // on a line with no one at the far end.
    int caller = -1;
    bool emulatorOpen = emulator >= 0;
    while (!stop_ && emulatorOpen) {
        // While a caller is connected the listener is not polled, so another one waits in its
        // queue.
        pollfd p[2] = {{emulator, POLLIN, 0}, {caller >= 0 ? caller : callerListener_, POLLIN, 0}};
        if (poll(p, 2, 200) <= 0) continue;
        if (p[0].revents) {
            char bytes[512];
            if (caller >= 0) {
                emulatorOpen = Forward(emulator, caller);
            } else {
                // Reading on without a caller also notices when the emulator closes its end.
                emulatorOpen = read(emulator, bytes, sizeof bytes) > 0;
            }
        }
        if (p[1].revents) {
            if (caller < 0) {
                caller = accept4(callerListener_, nullptr, nullptr, SOCK_CLOEXEC);
            } else if (!Forward(caller, emulator)) {
                close(caller);  // hung up: the next caller may connect
                caller = -1;
            }
        }
    }
    if (caller >= 0) close(caller);
    if (emulator >= 0) close(emulator);
}
