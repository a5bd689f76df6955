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

RequestEnd DriverInformation(RegisterFrame& frame, TavrixState& state, PortNumber) {
    // The lower calls may change ES, DI and CX.
    FarPtr buffer{frame.DI, frame.ES};
    uint16_t room = frame.CX;

    FossilInfoBlock block;
    frame.AL = kDigiTransmitBuffer;
    CallDigiBoard(frame, state, kDigiBufferSize);
    block.TransmitSize = frame.BX;
    frame.AL = 0x00;
    CallDigiBoard(frame, state, kDigiTransmitSpace);
    block.TransmitFree = frame.AX;
    frame.AL = kDigiReceiveBuffer;
    CallDigiBoard(frame, state, kDigiBufferSize);
    block.ReceiveSize = frame.BX;
    frame.AL = 0x00;
    CallDigiBoard(frame, state, kDigiReceiveCount);
    block.ReceiveFree = static_cast<uint16_t>(block.ReceiveSize - frame.AX);
    CallDigiBoard(frame, state, kDigiLineParameters);
    block.Baud = FossilBaudBits(frame.CL);

    block.Size = sizeof block;
    block.FossilRevision = kFossilRevision;
    block.DriverRevision = kDriverRevision;
    block.Identification = FarAddressOf(state.Identification);
    block.ScreenWidth = kScreenWidth;
    block.ScreenHeight = kScreenHeight;

    uint16_t written = room < sizeof block ? room : sizeof block;
    FarCopyOut(buffer, &block, written);
    frame.AX = written;
    return RequestEnd::Reply;
}

}  // namespace tavrix
