// The scripted TCP caller: against a peer of the test's own (connecting
// before the peer listens, waits that time out, keys typed one by one),
// and in DOSBox on COM1 through the BIOS's INT 14h, with no driver loaded.
#include "tests/dosbox/tcp_caller.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/dosbox/dosbox_harness.h"

namespace {

using tcp_caller::CallerRecord;
using tcp_caller::CallerScript;
using tcp_caller::LineEvent;
using tcp_caller::TcpCaller;

// A peer that starts listening late, sends its lines with pauses, and
// keeps what the caller typed until the caller hangs up.
class LatePeer {
public:
    LatePeer(uint16_t port, double listenAfter, std::vector<std::pair<double, std::string>> lines)
        : thread_([=] { Serve(port, listenAfter, lines); }) {}
    std::string Finish() {
        thread_.join();
        return typed_;
    }

private:
    void Serve(uint16_t port, double listenAfter, const std::vector<std::pair<double, std::string>>& lines) {
        std::this_thread::sleep_for(std::chrono::duration<double>(listenAfter));
        int server = socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(server, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(server, 1) != 0) {
            close(server);
            return;
        }
        timeval bound{10, 0};
        pollfd waiting{server, POLLIN, 0};
        int line = poll(&waiting, 1, 10000) == 1 ? accept(server, nullptr, nullptr) : -1;
        close(server);
        if (line < 0) return;
        setsockopt(line, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        for (auto& [pause, text] : lines) {
            std::this_thread::sleep_for(std::chrono::duration<double>(pause));
            send(line, text.data(), text.size(), MSG_NOSIGNAL);
        }
        char buffer[256];
        for (ssize_t n; (n = recv(line, buffer, sizeof buffer, 0)) > 0;) typed_.append(buffer, static_cast<size_t>(n));
        close(line);
    }

    std::string typed_;
    std::thread thread_;
};

std::vector<LineEvent> Typed(const CallerRecord& record) {
    std::vector<LineEvent> typed;
    for (const LineEvent& event : record.Events) {
        if (event.What == LineEvent::kTyped) typed.push_back(event);
    }
    return typed;
}

TEST(TcpCaller, ConnectsOnceThePeerListensRecordsArrivalTimesAndTypesKeyByKey) {
    uint16_t port = tcp_caller::FreeTcpPort();
    LatePeer peer(port, 0.3, {{0, "Hello"}, {0.4, ", caller\r\n"}});
    CallerScript script;
    script.WaitFor("caller\r\n", 5).Pause(0.1).Type("xyz", 0.15).Pause(0.1).HangUp();
    TcpCaller caller(port, script, 5, 10);
    CallerRecord record = caller.Join();
    std::string typed = peer.Finish();

    ASSERT_TRUE(record.Connected) << record.Failure;
    EXPECT_GE(record.SecondsToConnect, 0.25);
    EXPECT_TRUE(record.ScriptCompleted) << record.Failure;
    EXPECT_EQ(record.Received, "Hello, caller\r\n");
    ASSERT_EQ(record.ArrivalSeconds.size(), record.Received.size());
    EXPECT_LT(record.ArrivalSeconds.front(), 0.2);
    EXPECT_GE(record.ArrivalSeconds.at(5), 0.35);  // the second line came 0.4 s after the first
    EXPECT_EQ(typed, "xyz");
    std::vector<LineEvent> keys = Typed(record);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].Bytes + keys[1].Bytes + keys[2].Bytes, "xyz");
    EXPECT_GE(keys[0].Seconds, record.ArrivalSeconds.back() + 0.09);
    EXPECT_GE(keys[2].Seconds - keys[0].Seconds, 0.29);
    EXPECT_EQ(record.Events.back().What, LineEvent::kHungUp);
}

TEST(TcpCaller, AWaitForTextThatNeverComesStopsTheScriptWithinItsBound) {
    uint16_t port = tcp_caller::FreeTcpPort();
    LatePeer peer(port, 0, {{0, "menu\r\n"}, {1.5, ""}});
    CallerScript script;
    script.WaitFor("menu", 2).WaitFor("menu", 0.5).Type("never typed").HangUp();
    auto start = std::chrono::steady_clock::now();
    TcpCaller caller(port, script, 5, 10);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    CallerRecord record = caller.Finish();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peer.Finish();

    EXPECT_FALSE(record.ScriptCompleted);
    EXPECT_NE(record.Failure.find("step 2: waited"), std::string::npos) << record.Failure;
    EXPECT_NE(record.Failure.find("\"menu\""), std::string::npos) << record.Failure;
    EXPECT_TRUE(Typed(record).empty());
    EXPECT_LT(seconds, 3.0);
}

TEST(TcpCaller, GivesUpConnectingWhenNothingListens) {
    uint16_t port = tcp_caller::FreeTcpPort();
    auto start = std::chrono::steady_clock::now();
    TcpCaller caller(port, CallerScript().Type("x"), 0.3, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    CallerRecord record = caller.Finish();
    EXPECT_FALSE(record.Connected);
    EXPECT_NE(record.Failure.find("could not connect"), std::string::npos);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
}

// The BIOS answers INT 14h on COM1 itself: the caller's wake-up key
// lets WAITCALL know the line is up, DIGISEND's text reaches the caller
// byte for byte, and the keys typed one by one reach BIOS function 02h.
TEST(TcpCaller, TalksToTheBiosOfDosBoxOverCom1) {
    const char bytes[] = "Hello from COM1, through the BIOS.\r\n\x00\x1b\x7f\x80\xff end\r\n";
    const std::string text(bytes, sizeof bytes - 1);
    DosBoxRun run("TcpCaller.Bios");
    for (const char* program : {"int14.com", "digisend.com", "waitcall.com"}) run.AddProgram(program);
    run.AddFile("TEXT.TXT", text);
    run.SetNullModem(1, DosBoxRun::Line::kTransparent);
    run.Command("INT14 AX=00E3 DX=0");  // 0: 9600 baud, 8N1
    run.Command("WAITCALL 0 20");       // 1
    run.Command("DIGISEND 0 TEXT.TXT");  // 2
    for (int key = 0; key < 3; ++key) run.Command("INT14 AX=0200 DX=0");  // 3 to 5
    CallerScript script;
    script.Type("\r").WaitFor(" end\r\n", 20).Pause(0.2).Type("abc", 0.2);
    run.SetCaller(script);
    DosBoxResult result = run.Execute();
    ASSERT_FALSE(result.TimedOut);
    const CallerRecord& caller = result.Caller;
    ASSERT_TRUE(caller.Connected) << caller.Failure;
    EXPECT_TRUE(caller.ScriptCompleted) << caller.Failure;
    ASSERT_EQ(result.Commands.size(), 6u);
    EXPECT_EQ(result.Commands[1].ErrorLevel, 0) << result.Commands[1].Output;
    EXPECT_NE(result.Commands[1].Output.find("1 key(s)"), std::string::npos) << result.Commands[1].Output;
    EXPECT_EQ(result.Commands[2].Output, "DIGISEND: " + std::to_string(text.size()) + " characters sent\r\n");
    EXPECT_TRUE(caller.Received == text) << "received " << caller.Received.size() << " bytes";
    for (size_t i = 1; i < caller.ArrivalSeconds.size(); ++i) EXPECT_LE(caller.ArrivalSeconds[i - 1], caller.ArrivalSeconds[i]);
    // AH: the line status, no error bit set (bit 7 would be a time-out);
    // DOSBox's BIOS gives the error bits only, QEMU's (SeaBIOS) the whole
    // register, data ready and transmitter empty included.  AL: the key.
    for (int key = 0; key < 3; ++key) {
        const std::string& reply = result.Commands[3 + key].Output;
        ASSERT_EQ(reply.substr(0, 3), "AX=") << reply;
        unsigned ax = static_cast<unsigned>(std::stoul(reply.substr(3, 4), nullptr, 16));
        EXPECT_EQ(ax & 0x9EFF, 0x0061u + key) << reply;
    }
    EXPECT_TRUE(caller.PeerClosed) << "the emulator closes the line when it ends";
}

}  // namespace
