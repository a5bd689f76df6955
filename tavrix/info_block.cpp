// FOSSIL function 1Bh: the driver information block, from five questions
// to the DigiBoard driver.
#include "tavrix/info_block.h"

#include "tavrix/digiboard_operations.h"
#include "tavrix/fossil_functions.h"
#include "tavrix/lower_calls.h"

namespace tavrix {

namespace {
constexpr uint8_t kFossilRevision = 0x05;
constexpr uint8_t kDriverRevision = 0x16;
constexpr uint8_t kScreenWidth = 80;
constexpr uint8_t kScreenHeight = 25;

// DigiBoard baud codes 08h and 09h (19200, 38400) wrap to the FOSSIL codes
// 0 and 1 in bits 7 to 5; 02h to 07h land on 2 to 7 as they are.
inline uint8_t FossilBaudBits(uint8_t digiBaud) { return static_cast<uint8_t>(digiBaud << 5); }
}  // namespace

RequestEnd DriverInformation(Request& request, const DigiBoardLink& digiBoard, PortControlRecord&) {
    RegisterFrame& frame = request.Frame;
    // Kept in a register rather than read afresh for each call.
    FarPtr lower = digiBoard.Driver;

    FossilInfoBlock block;
    block.Identification = FarAddressOf(digiBoard.Name);
    frame.AL = kDigiTransmitBuffer;
    frame.AH = kDigiBufferSize;
    CallLower(frame, lower);
    block.TransmitSize = frame.BX;
    frame.AL = 0x00;
    frame.AH = kDigiTransmitSpace;
    CallLower(frame, lower);
    block.TransmitFree = frame.AX;
    frame.AL = kDigiReceiveBuffer;
    frame.AH = kDigiBufferSize;
    CallLower(frame, lower);
    block.ReceiveSize = frame.BX;
    frame.AL = 0x00;
    frame.AH = kDigiReceiveCount;
    CallLower(frame, lower);
    block.ReceiveFree = static_cast<uint16_t>(block.ReceiveSize - frame.AX);
    frame.AH = kDigiLineParameters;
    CallLower(frame, lower);
    block.Baud = FossilBaudBits(frame.CL);

    block.Size = sizeof block;
    block.FossilRevision = kFossilRevision;
    block.DriverRevision = kDriverRevision;
    block.ScreenWidth = kScreenWidth;
    block.ScreenHeight = kScreenHeight;

    // The lower calls may have changed ES, DI and CX: the caller's own
    // are read from its copy.
    frame.AX = request.Caller.CX;
    if (frame.AX > sizeof block) frame.AX = sizeof block;
    FarCopyOut(FarPtr{request.Caller.DI, request.Caller.ES}, &block, frame.AX);
    return RequestEnd::Reply;
}

}  // namespace tavrix
