#include "xirvat/startup/fossil_report.h"

#include "common/software_interrupt.h"
#include "common/text.h"
#include "dos/runtime.h"
#include "resident/startup/driver_start.h"
#include "xirvat/fossil_operations.h"
#include "xirvat/startup/fossil_detect.h"

namespace xirvat {

namespace {

void WriteLine(const char* text) {
    WriteText(text);
    WriteLineEnd();
}


bool FirstParameterIsDel() {
    Text first;
    ParamText(1, first);
    return TextEquals(first, "DEL");
}

void WriteNumberLine(const char* label, uint16_t value) {
    WriteText(label);
    WriteDecimal(value);
    WriteLineEnd();
}

void WriteIdentLine(FarPtr ident) {
    WriteText("   Ident: ");
    for (FarPtr at = ident;; at = FarAdvance(at, 1)) {
        uint8_t c = FarReadByte(at);
        if (c == 0) break;
        WriteChar(static_cast<char>(c));
    }
    WriteLineEnd();
}

void WriteInformationBlock(FarPtr block) {
    WriteNumberLine("    Size: ", FarReadWord(block));
    WriteNumberLine("     Ver: ", FarReadByte(FarAdvance(block, 0x02)));
    WriteNumberLine("     Rev: ", FarReadByte(FarAdvance(block, 0x03)));
    WriteNumberLine("  Insize: ", FarReadWord(FarAdvance(block, 0x08)));
    WriteNumberLine(" InAvail: ", FarReadWord(FarAdvance(block, 0x0A)));
    WriteNumberLine(" Outsize: ", FarReadWord(FarAdvance(block, 0x0C)));
    WriteNumberLine("OutAvail: ", FarReadWord(FarAdvance(block, 0x0E)));
    WriteIdentLine(FarReadPointer(FarAdvance(block, 0x04)));
}

}  // namespace

void WriteXirvatBanner() { WriteDriverBanner(kXirvatBanner); }

bool ReportFossilDriver(XirvatState& state) {
    WriteXirvatBanner();
    return ReportFossilInformation(state);
}

bool ReportFossilInformation(XirvatState& state) {
    state.DelToBackspace = FirstParameterIsDel() ? 1 : 0;

    switch (CheckFossilSignature(FossilDriverEntry())) {
        case FossilPresence::NoSignature:
            WriteLine("ERROR: No FOSSIL driver found on INT 14h, NOT INSTALLED");
            return false;
        case FossilPresence::NoInformationCall:
            WriteLine("ERROR: The FOSSIL driver has no information call (1Bh), NOT INSTALLED");
            return false;
        case FossilPresence::Present:
            break;
    }

    RegisterFrame info{};
    info.AX = FossilAX(kFossilDriverInfo);
    info.CX = kFossilInfoBlockSize;
    info.DX = 0;
    info.ES = state.FossilInfoBuffer.Segment;
    info.DI = state.FossilInfoBuffer.Offset;
    SoftwareInterrupt(kSerialInterrupt, info);
    if (!InformationBlockValid(info.AX, kFossilInfoBlockSize, state.FossilInfoBuffer)) {
        WriteLine("ERROR: The FOSSIL driver gave no valid information block, NOT INSTALLED");
        // Some drivers loaded as resident programs answer the information
        // call only once a port has been initialised.
        WriteLine("A driver may answer only once a port is initialised: PORTMODE 0 INIT first");
        return false;
    }
    WriteInformationBlock(state.FossilInfoBuffer);
    return true;
}

}  // namespace xirvat
