// Buffers: 09h discard both, 10h discard received, 11h discard unsent
// (characters held for the flush are never discarded); 0Ah received
// count, 12h free transmit space (both from the FOSSIL info block).
#include "xirvat/digiboard_functions.h"
#include "xirvat/lower_calls.h"

namespace xirvat {

void DiscardBuffers(RegisterFrame& frame, XirvatState& state, PortNumber port) {
    uint8_t function = frame.AH;
    if (function != 0x11) CallFossil(frame, state, FossilAX(kFossilPurgeInput));
    if (function != 0x10) {
        frame.DX = port;
        CallFossil(frame, state, FossilAX(kFossilPurgeOutput));
    }
    if (function != 0x11) state.PortTable[port].DataWaiting = 0x00;
    frame.AH = 0x00;
}

void BufferCount(RegisterFrame& frame, XirvatState& state, PortNumber port) {
    uint8_t function = frame.AH;
    // CX, ES and DI go back to the caller as set for the call.
    frame.CX = kFossilInfoBlockSize;
    frame.ES = state.FossilInfoBuffer.Segment;
    frame.DI = state.FossilInfoBuffer.Offset;
    CallFossil(frame, state, FossilAX(kFossilDriverInfo));
    // 12h: output bytes free.  0Ah: input buffer size less the bytes still
    // free in it.
    uint16_t count = InfoBlockWord(function == 0x12 ? 0x0E : 0x08, state);
    if (function != 0x12) {
        count -= InfoBlockWord(0x0A, state);
        state.PortTable[port].DataWaiting = count ? 0xFF : 0x00;
    }
    frame.AX = count;
}

}  // namespace xirvat
