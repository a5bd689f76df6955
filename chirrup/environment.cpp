#include "chirrup/environment.h"

#include "chirrup/text_routines.h"
#include "common/far_memory.h"
#include "dos/runtime.h"

namespace {

// DOS never makes an environment block larger than this; a block without
// its closing zeros ends the scan here instead of running on through memory.
constexpr uint16_t kEnvironmentLimit = 0x8000;

// The entry text that starts at offset, cut to what a text holds.
void ReadEntry(uint16_t segment, uint16_t offset, Text& text) {
    text.Clear();
    for (uint8_t c; (c = FarReadByte(FarPtr{offset, segment})) != 0; ++offset) {
        if (!text.Append(static_cast<char>(c))) return;
    }
}

bool StartsWith(const Text& text, const Text& prefix) {
    if (text.Length < prefix.Length) return false;
    for (uint8_t i = 0; i < prefix.Length; ++i) {
        if (text.Chars[i] != prefix.Chars[i]) return false;
    }
    return true;
}

void TakeRest(const Text& text, uint8_t from, Text& value) {
    value.Clear();
    for (uint8_t i = from; i < text.Length; ++i) value.Append(text.Chars[i]);
}

}  // namespace

void GetEnvValue(const Text& name, Text& value) {
    value.Clear();
    if (name.Length == 0) return;
    Text key;
    for (uint8_t i = 0; i < name.Length; ++i) key.Append(static_cast<char>(UpCaseChar(static_cast<uint8_t>(name.Chars[i]))));
    // Without its "=" the name would also match longer names.
    if (key.Chars[key.Length - 1] != '=' && !key.Append('=')) return;
    bool programPath = TextEquals(key, "==");

    uint16_t segment = EnvironmentSegment();
    // A block without entries is only the zero that ends it.
    if (FarReadByte(FarPtr{0, segment}) == 0) return;
    Text entry;
    for (uint16_t offset = 0; offset < kEnvironmentLimit; ++offset) {
        uint8_t c = FarReadByte(FarPtr{offset, segment});
        if (c != 0) {
            entry.Append(static_cast<char>(c));  // what does not fit is dropped
            continue;
        }
        bool last = FarReadByte(FarPtr{static_cast<uint16_t>(offset + 1), segment}) == 0;
        if (last && programPath) {
            // Behind the block's two zeros: the count word, then the path.
            ReadEntry(segment, static_cast<uint16_t>(offset + 4), entry);
            value = entry;
        }
        if (StartsWith(entry, key)) {
            TakeRest(entry, key.Length, value);
            return;
        }
        if (last) return;
        entry.Clear();
    }
}
