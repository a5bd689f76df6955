// The numbers the assembly shares with the C++ types: the register record,
// the port records, the control call, the FOSSIL header of an INT 14h
// entry and the private request stacks.  Compiled with -S only; see
// asm_offsets.h.
#include "dos/asm_offsets.h"

#include "common/driver_layout.h"
#include "common/port_control_record.h"
#include "common/register_frame.h"
#include "common/request.h"
#include "dos/request_stacks.h"

void EmitAsmOffsets() {
    ASM_CONSTANT(FRAME_SIZE, sizeof(RegisterFrame));
    ASM_OFFSET(FRAME_BP, RegisterFrame, BP);
    ASM_OFFSET(FRAME_ES, RegisterFrame, ES);
    ASM_OFFSET(FRAME_DS, RegisterFrame, DS);
    ASM_OFFSET(FRAME_DI, RegisterFrame, DI);
    ASM_OFFSET(FRAME_SI, RegisterFrame, SI);
    ASM_OFFSET(FRAME_DX, RegisterFrame, DX);
    ASM_OFFSET(FRAME_CX, RegisterFrame, CX);
    ASM_OFFSET(FRAME_BX, RegisterFrame, BX);
    ASM_OFFSET(FRAME_AX, RegisterFrame, AX);
    ASM_OFFSET(FRAME_FLAGS, RegisterFrame, Flags);
    ASM_OFFSET(FRAME_PUSHAD, RegisterFrame, DI);
    ASM_CONSTANT(CALLER_REGISTERS_SIZE, sizeof(CallerRegisters));
    ASM_CONSTANT(FLAG_CARRY, kCarryFlag);
    ASM_CONSTANT(FLAG_ZERO, kZeroFlag);
    ASM_CONSTANT(FLAG_TRAP, kTrapFlag);
    ASM_CONSTANT(FLAG_INTERRUPT, kInterruptFlag);

    ASM_CONSTANT(PORT_RECORD_SIZE, sizeof(PortControlRecord));
    ASM_CONSTANT(HIGHEST_PORT, kHighestPort);
    ASM_CONSTANT(CONTROL_CALL_AX, kControlCallAX);

    ASM_CONSTANT(ENTRY_STATE_CELL, kEntryStateCell);
    ASM_CONSTANT(ENTRY_SIGNATURE_CELL, kEntrySignatureCell);
    ASM_CONSTANT(ENTRY_HIGHEST_FUNCTION_CELL, kEntryHighestFunctionCell);
    ASM_CONSTANT(ENTRY_HEADER_SIZE, kEntryHeaderSize);
    ASM_CONSTANT(ENTRY_SHORT_JUMP, kEntryShortJump);
    ASM_CONSTANT(FOSSIL_SIGNATURE, kFossilSignature);
    ASM_CONSTANT(HIGHEST_FOSSIL_FUNCTION, kHighestFossilFunction);

    ASM_CONSTANT(REQUEST_STACK_LEVELS, kRequestStackLevels);
    ASM_CONSTANT(FIXTURE_REQUEST_STACK_SIZE, FixtureRequestStacks::kSize);
    ASM_CONSTANT(REQUEST_REFUSED_AX, kRequestRefusedAX);
    ASM_CONSTANT(LEVEL_TOP_SIZE, sizeof(RequestLevelTop));
    ASM_OFFSET(LEVEL_CALLER_FS, RequestLevelTop, CallerFS);
    ASM_OFFSET(LEVEL_CALLER_STACK, RequestLevelTop, CallerESP);
    ASM_OFFSET(LEVEL_CALLER_SS, RequestLevelTop, CallerSS);
    ASM_OFFSET(INT_FRAME_IP, InterruptReturn, IP);
    ASM_OFFSET(INT_FRAME_CS, InterruptReturn, CS);
    ASM_OFFSET(INT_FRAME_FLAGS, InterruptReturn, Flags);
    ASM_CONSTANT(INT_FRAME_FLAGS_SIZE, sizeof(InterruptReturn::Flags));
}
