#pragma once
// RegisterFrame for the host tests of both drivers: requests with every
// register set, and frames compared and printed register by register.
#include <stdint.h>

#include <cstdio>
#include <cstring>
#include <ostream>

#include "common/register_frame.h"
#include "common/request.h"

// A request with recognisable values in every register that it does not
// name, coming with flags.
inline RegisterFrame RequestFrame(uint16_t ax, uint16_t dx, uint16_t bx, uint16_t cx, uint16_t flags) {
    RegisterFrame frame{};
    frame.AX = ax;
    frame.BX = bx;
    frame.CX = cx;
    frame.DX = dx;
    frame.SI = 0x5151;
    frame.DI = 0xD1D1;
    frame.BP = 0xB0B0;
    frame.DS = 0xD5D5;
    frame.ES = 0xE5E5;
    frame.Flags = flags;
    return frame;
}

inline bool operator==(const RegisterFrame& a, const RegisterFrame& b) {
    return a.AX == b.AX && a.BX == b.BX && a.CX == b.CX && a.DX == b.DX && a.SI == b.SI && a.DI == b.DI &&
           a.BP == b.BP && a.DS == b.DS && a.ES == b.ES && a.Flags == b.Flags;
}
inline bool operator!=(const RegisterFrame& a, const RegisterFrame& b) { return !(a == b); }

inline std::ostream& operator<<(std::ostream& out, const RegisterFrame& f) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "AX=%04X BX=%04X CX=%04X DX=%04X SI=%04X DI=%04X BP=%04X DS=%04X ES=%04X F=%04X",
                  f.AX, f.BX, f.CX, f.DX, f.SI, f.DI, f.BP, f.DS, f.ES, f.Flags);
    return out << text;
}

// A request's registers when it arrives, as the entry lays them out: the
// frame, and the caller's copy above it (the frame's layout without Flags).
inline Request RequestFrom(const RegisterFrame& frame) {
    Request request{};
    request.Frame = frame;
    std::memcpy(&request.Caller, &frame.DI, sizeof request.Caller);
    return request;
}

// What the caller gets back from a reply: the caller's registers with the
// frame's Flags.
inline RegisterFrame ReplyOf(const Request& request) {
    RegisterFrame reply = request.Frame;
    std::memcpy(&reply.DI, &request.Caller, sizeof request.Caller);
    return reply;
}

// A request through a driver's RequestEntry as the DOS entry runs it: the
// caller's registers kept beside the frame.  Returns what the entry then
// uses: the reply (the caller's registers as the request filled them in,
// with the frame's Flags), or the frame as it is handed on.
template <class State, class Entry>
RegisterFrame Serve(Entry entry, RegisterFrame& frame, State& state, RequestEnd& end) {
    Request request = RequestFrom(frame);
    end = entry(request, state);
    frame = end == RequestEnd::PassThrough ? request.Frame : ReplyOf(request);
    return frame;
}
