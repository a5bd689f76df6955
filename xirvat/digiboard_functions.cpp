#include "xirvat/digiboard_functions.h"

#include "xirvat/buffer_functions.h"
#include "xirvat/character_functions.h"
#include "xirvat/fixed_replies.h"
#include "xirvat/line_control_functions.h"

RequestEnd ServeDigiBoardFunction(RegisterFrame& frame, XirvatState& state, unsigned port) {
    switch (frame.AH) {
        case 0x01: SendCharacter(frame, state, port); break;
        case 0x02: ReceiveCharacter(frame, state, port); break;
        case 0x03: PortStatus(frame, state, port); break;
        case 0x04: ExtendedInitialise(frame, state); break;
        case 0x05: ModemControl(frame, state, port); break;
        case 0x07: SendBreak(frame, state, port); break;
        case 0x08: PeekCharacter(frame, state, port); break;
        case 0x09:
        case 0x10:
        case 0x11: DiscardBuffers(frame, state, port); break;
        case 0x0A:
        case 0x12: BufferCount(frame, state, port); break;
        case 0x0C: LineSettings(frame); break;
        case 0x0D: DataWaitingAddress(frame, state, port); break;
        case 0x1E: SetFlowControl(frame, state); break;
        default: break;  // 00h initialise and 06h included: the FOSSIL driver keeps its own settings
    }
    return RequestEnd::Reply;
}
