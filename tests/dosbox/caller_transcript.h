#pragma once
// The caller's side of a line as it happened: what arrived (|) and what
// the caller typed (>), each line with the time it began, in seconds since
// the caller connected.  CR LF ends a line; other control characters show
// as ^M, ^[ and so on.  Keys typed one after another with nothing arriving
// between them make one line.
#include <cstdio>
#include <string>

#include "tests/dosbox/tcp_caller.h"
#include "tests/dosbox/visible_bytes.h"

inline void PrintCallerTranscript(const tcp_caller::CallerRecord& record, const char* farEnd) {
    using tcp_caller::LineEvent;
    std::string pending, typed;  // what arrived since the last line end; keys typed since
    double pendingSince = 0, typedSince = 0;
    auto flushTyped = [&] {
        if (!typed.empty()) std::printf("  %7.3f caller  > %s\n", typedSince, VisibleBytes(typed).c_str());
        typed.clear();
    };
    auto flush = [&] {
        if (!pending.empty()) std::printf("  %7.3f %-7s | %s\n", pendingSince, farEnd, VisibleBytes(pending).c_str());
        pending.clear();
    };
    for (const LineEvent& event : record.Events) {
        if (event.What == LineEvent::kReceived) {
            flushTyped();
            for (size_t i = 0; i < event.Bytes.size(); ++i) {
                if (pending.empty()) pendingSince = event.Seconds;
                if (event.Bytes[i] == '\n' && !pending.empty() && pending.back() == '\r') {
                    pending.pop_back();
                    if (pending.empty()) pending = " ";  // an empty line still shows
                    flush();
                } else {
                    pending += event.Bytes[i];
                }
            }
            continue;
        }
        flush();
        if (event.What == LineEvent::kTyped) {
            if (typed.empty()) typedSince = event.Seconds;
            typed += event.Bytes;
        } else {
            flushTyped();
            std::printf("  %7.3f %s\n", event.Seconds,
                        event.What == LineEvent::kHungUp ? "the caller hung up" : "the line was closed at the far end");
        }
    }
    flush();
    flushTyped();
}
