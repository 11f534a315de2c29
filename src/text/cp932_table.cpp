/*
 * Decodes CP932 from the tables in cp932_table.inc: a single-byte table, a map from lead byte to
 * row (or a marker for an empty or user-defined row), and rows of trail slots. User-defined rows
 * are computed rather than stored. Encoding inverts this decoding into a BMP-wide table built on
 * first use, with explicit exceptions applied last. Above the BMP, code_of only recognises ranges
 * marked as dropped.
 */
#include "text/cp932_table.h"

#include <array>
#include <cstddef>
#include <memory>

namespace mirevo::cp932 {
namespace {

constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kLastTrail = 0xFC;
// 0xFC - 0x40 + 1 = 189 slots for each row, one for each trail byte.
constexpr std::size_t kRowLength = kLastTrail - kFirstTrail + 1;
constexpr std::uint8_t kNoRow = 0xFF;
constexpr std::uint8_t kUserDefinedRow = 0xFE;
constexpr std::uint8_t kEmptyRow = 0xFD;
// The single-byte table marks a missing character with 0xFFFF; the rows use 0 instead.
constexpr std::uint16_t kNoCharacter16 = 0xFFFF;  // as the table writes it
constexpr std::uint16_t kNoCode = 0xFFFF;

#include "text/cp932_table.inc"

// The exceptions must come as pairs of code point and code.
static_assert(sizeof kEncodeExceptions % (2 * sizeof kEncodeExceptions[0]) == 0);

// The user-defined area: 188 private-use characters to each lead byte from 0xF0.
char32_t user_defined(unsigned lead, unsigned trail) {
    // Trail 0x7F is skipped, so lead 0xF0 with trail 0x40 gives U+E000, trail 0x80 gives U+E03F,
    // and trail 0xFC gives U+E0BB, the 188th.
    return 0xE000 + (lead - 0xF0) * 188 + (trail - kFirstTrail) - (trail >= 0x80 ? 1 : 0);
}

using EncodeTable = std::array<std::uint16_t, 0x10000>;

// The code of each BMP character: the decoding inverted, the highest code
// winning among duplicates, then where iconv chooses otherwise. Made once, on
// first use, rather than stored: it is four times the size of the decoding.
const EncodeTable& encodings() {
    // Built once on first use and kept on the heap: 0x10000 two-byte entries make 128 KiB.
    static const std::unique_ptr<EncodeTable> table = [] {
        auto made = std::make_unique<EncodeTable>();
        made->fill(kNoCode);
        for (unsigned byte = 0; byte < 256; ++byte) {
            // Single bytes go in first, so a double-byte code for the same character replaces
            // them.
            if (kSingleBytes[byte] != kNoCharacter16) (*made)[kSingleBytes[byte]] = byte;
        }
        // Leads and trails rise, so among duplicates the highest code is written last and wins;
        // bytes that are not leads yield kNoCharacter.
        for (unsigned lead = 0x80; lead < 0x100; ++lead) {
            for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
                const char32_t cp = double_byte(lead, trail);
                if (cp != kNoCharacter) (*made)[cp] = static_cast<std::uint16_t>(lead << 8 | trail);
            }
        }
        // Applied last, so every exception overrides whatever inversion chose.
        for (std::size_t i = 0; i < std::size(kEncodeExceptions); i += 2) {
            (*made)[kEncodeExceptions[i]] = kEncodeExceptions[i + 1];
        }
        return made;
    }();
    return *table;
}

}  // namespace

char32_t single_byte(unsigned char byte) {
    const std::uint16_t cp = kSingleBytes[byte];
    return cp == kNoCharacter16 ? kNoCharacter : cp;
}

bool is_lead(unsigned char byte) {
    // Bytes below 0x80 are never leads; kRowOfLead starts at 0x80.
    return byte >= 0x80 && kRowOfLead[byte - 0x80] != kNoRow;
}

char32_t double_byte(unsigned char lead, unsigned char trail) {
    if (!is_lead(lead) || trail < kFirstTrail || trail > kLastTrail) return kNoCharacter;
    const std::uint8_t row = kRowOfLead[lead - 0x80];
    if (row == kEmptyRow) return kNoCharacter;
    if (row == kUserDefinedRow) return trail == 0x7F ? kNoCharacter : user_defined(lead, trail);
    const std::uint16_t cp = kRows[row * kRowLength + (trail - kFirstTrail)];
    // In the rows, 0 marks a trail byte with no character.
    return cp == 0 ? kNoCharacter : cp;
}

Code code_of(char32_t cp) {
    // Above the BMP a character is either dropped, so it takes no bytes, or has no code.
    if (cp > 0xFFFF) {
        for (std::size_t i = 0; i < std::size(kDroppedRanges); i += 2) {
            if (cp >= kDroppedRanges[i] && cp <= kDroppedRanges[i + 1]) return {Code::dropped};
        }
        return {};
    }
    const std::uint16_t code = encodings()[cp];
    if (code == kNoCode) return {};
    // Codes below 0x100 came from the single-byte table.
    if (code < 0x100) return {Code::one_byte, {static_cast<unsigned char>(code)}};
    return {Code::two_bytes,
            {static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF)}};
}

}  // namespace mirevo::cp932
