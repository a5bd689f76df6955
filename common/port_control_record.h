#pragma once
#include <stddef.h>
#include <stdint.h>

// One port's record in a driver's PortTable.  Its address is handed to
// other programs, so the 35-byte packed layout is an external format that
// both drivers share.
struct __attribute__((packed)) PortControlRecord {
    uint8_t FossilMode;          // 00h: see each driver for what the modes mean
    uint8_t FunctionsUsed[32];   // one bit per function number, bit n%8 of byte n/8
    uint8_t SettingsLocked;      // 01h: settings requests answered without effect
    uint8_t DataWaiting;         // received-data flag (kept by xirvat only)
};

constexpr unsigned kPortCount = 25;  // ports 0 to 24

// A port as the handlers of both drivers take it: checked against
// kHighestPort by the request entry.  As wide as a register, so that no
// handler widens it again to index a table.
using PortNumber = unsigned;
constexpr unsigned kHighestPort = kPortCount - 1;

static_assert(sizeof(PortControlRecord) == 35, "PortControlRecord is 35 bytes");
static_assert(offsetof(PortControlRecord, FunctionsUsed) == 0x01, "record layout");
static_assert(offsetof(PortControlRecord, SettingsLocked) == 0x21, "record layout");
static_assert(offsetof(PortControlRecord, DataWaiting) == 0x22, "record layout");

// The private call through which another program switches a port's mode.
constexpr uint16_t kControlCallAX = 0x55AA;
constexpr uint16_t kControlCallReplyAX = 0xAA55;
constexpr uint16_t kControlCallReplyCX = 0x0202;
// The reply for a port the driver has no record or no channel for.
constexpr uint16_t kControlCallRefusedAX = 0xFFFF;
