#pragma once
#include <stddef.h>
#include <stdint.h>

#include "common/far_memory.h"

// The driver information block of FOSSIL function 1Bh, as callers expect
// it: packed, little-endian.
struct __attribute__((packed)) FossilInfoBlock {
    uint16_t Size;
    uint8_t FossilRevision;
    uint8_t DriverRevision;
    FarPtr Identification;
    uint16_t ReceiveSize;
    uint16_t ReceiveFree;
    uint16_t TransmitSize;
    uint16_t TransmitFree;
    uint8_t ScreenWidth;
    uint8_t ScreenHeight;
    uint8_t Baud;  // bits 7 to 5 of the FOSSIL line-parameter byte
};

static_assert(sizeof(FossilInfoBlock) == 19, "FossilInfoBlock is 19 bytes");
static_assert(offsetof(FossilInfoBlock, Identification) == 0x04, "block layout");
static_assert(offsetof(FossilInfoBlock, ReceiveSize) == 0x08, "block layout");
static_assert(offsetof(FossilInfoBlock, TransmitFree) == 0x0E, "block layout");
static_assert(offsetof(FossilInfoBlock, ScreenWidth) == 0x10, "block layout");
static_assert(offsetof(FossilInfoBlock, Baud) == 0x12, "block layout");
