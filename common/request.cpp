#include "common/request.h"

void ReturnRegistersAsNamed(Request& request, uint8_t returns) {
    const RegisterFrame& reply = request.Frame;
    CallerRegisters& caller = request.Caller;
    if (returns & kReturnsAX) caller.AX = reply.AX;
    if (returns & kReturnsAH) caller.AH = reply.AH;
    if (returns & kReturnsBX) caller.BX = reply.BX;
    if (returns & kReturnsBL) caller.BL = reply.BL;
    if (returns & kReturnsCX) caller.CX = reply.CX;
    if (returns & kReturnsDX) caller.DX = reply.DX;
    if (returns & kReturnsSI) caller.SI = reply.SI;
    if (returns & kReturnsES) caller.ES = reply.ES;
}
