// Writes src/text/cp932_table.inc: CP932 as this machine's iconv (glibc)
// converts it between UTF-8 and CP932, by asking iconv about every code. The
// build without iconv (WebAssembly) converts with this table; the core tests
// prove that both give the same results.
//
//   cmake --build build --target cp932_table
// or by hand:
//   g++ -std=c++20 -O2 tools/make_cp932_table.cpp -o make_cp932_table
//   ./make_cp932_table src/text/cp932_table.inc
//
// What it writes (the reader is src/text/cp932_table.cpp):
// - kSingleBytes: the character of each single byte, kNoCharacter for none;
// - kRowOfLead and kRows: the characters of the double-byte codes, one row of
//   trail bytes 0x40 to 0xFC for each lead byte that has any; a lead byte
//   whose row is the user-defined area's rule (U+E000 onwards, 188 to a row)
//   has no stored row, nor has a lead byte without characters (iconv calls
//   it alone incomplete, not malformed);
// - kEncodeExceptions: the characters whose code iconv gives is not the
//   highest code that decodes to them (iconv's choice among duplicated codes),
//   or that iconv does not encode at all, or encodes though no code decodes
//   to them;
// - kDroppedRanges: characters beyond the BMP that iconv takes and writes
//   nothing for.
// It stops with a message when iconv does something the table cannot say.

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char32_t kNoCharacter = 0xFFFF;  // a noncharacter, never a CP932 character
constexpr std::uint16_t kNoCode = 0xFFFF;  // 0xFF opens no code
constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kLastTrail = 0xFC;
constexpr unsigned kRowLength = kLastTrail - kFirstTrail + 1;
constexpr std::uint8_t kNoRow = 0xFF;
constexpr std::uint8_t kUserDefinedRow = 0xFE;
constexpr std::uint8_t kEmptyRow = 0xFD;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "make_cp932_table: %s\n", why.c_str());
    std::exit(1);
}

std::string utf8_of(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

char32_t code_point_of(const std::string& utf8) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    switch (utf8.size()) {
        case 1:
            return byte(0);
        case 2:
            return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        case 3:
            return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        default:
            fail("iconv gave " + std::to_string(utf8.size()) + " UTF-8 bytes for one code");
    }
}

// The whole of `in` converted by `cd`, or nothing when iconv stops anywhere;
// `incomplete` tells whether it stopped at input that ends inside a character.
std::optional<std::string> convert(iconv_t cd, const std::string& in, bool* incomplete = nullptr) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[16];
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char* out_ptr = out;
    std::size_t out_left = sizeof out;
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
        if (errno != EILSEQ && errno != EINVAL) fail("iconv failed for another reason");
        if (incomplete != nullptr) *incomplete = errno == EINVAL;
        return std::nullopt;
    }
    if (in_left != 0) fail("iconv left input without saying why");
    return std::string(out, out_ptr);
}

char32_t user_defined(unsigned lead, unsigned trail) {
    return 0xE000 + (lead - 0xF0) * 188 + (trail - kFirstTrail) - (trail >= 0x80 ? 1 : 0);
}

std::string text_of(const char* declaration, const std::vector<unsigned>& values, int per_line,
                    bool hex4) {
    std::string text = std::string(declaration) + " = {";
    char number[16];
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += i % per_line == 0 ? "\n    " : " ";
        std::snprintf(number, sizeof number, hex4 ? "0x%04X," : "0x%02X,", values[i]);
        text += number;
    }
    return text + "\n};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: make_cp932_table OUTPUT");
    const iconv_t decoder = iconv_open("UTF-8", "CP932");
    const iconv_t encoder = iconv_open("CP932", "UTF-8");
    if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1)) {
        fail("this iconv has no CP932");
    }

    // Decoding: every single byte, then every pair opened by a byte that is
    // no character alone.
    std::vector<unsigned> single(256, kNoCharacter);
    std::vector<bool> lead_bytes(256, false);  // iconv waits for a second byte
    std::map<std::uint16_t, char32_t> pairs;   // code -> character
    for (unsigned byte = 0; byte < 256; ++byte) {
        bool incomplete = false;
        if (const auto utf8 =
                convert(decoder, std::string(1, static_cast<char>(byte)), &incomplete)) {
            const char32_t cp = code_point_of(*utf8);
            if (cp == kNoCharacter) fail("a byte decodes to U+FFFF");
            single[byte] = cp;
            continue;
        }
        lead_bytes[byte] = incomplete;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::string code{static_cast<char>(byte), static_cast<char>(trail)};
            const auto utf8 = convert(decoder, code);
            if (!utf8) continue;
            const char32_t cp = code_point_of(*utf8);
            if (trail < kFirstTrail || trail > kLastTrail) fail("a trail byte out of range");
            if (cp == 0 || cp == kNoCharacter) fail("a pair decodes to U+0000 or U+FFFF");
            if (!incomplete) fail("a byte that opens a pair is refused alone");
            pairs[static_cast<std::uint16_t>(byte << 8 | trail)] = cp;
        }
    }

    // Rows: one for each lead byte that has a code, unless the rule gives it.
    std::vector<unsigned> row_of_lead(128, kNoRow);
    std::vector<unsigned> rows;
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        std::vector<unsigned> row(kRowLength, 0);
        bool any = false;
        bool is_rule = lead >= 0xF0;
        for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            const auto found = pairs.find(static_cast<std::uint16_t>(lead << 8 | trail));
            const char32_t cp = found == pairs.end() ? 0 : found->second;
            row[trail - kFirstTrail] = cp;
            any = any || cp != 0;
            const bool rule_has = trail != 0x7F;
            is_rule = is_rule && cp == (rule_has ? user_defined(lead, trail) : 0);
        }
        if (!any) {
            if (lead_bytes[lead]) row_of_lead[lead - 0x80] = kEmptyRow;
            continue;
        }
        if (is_rule) {
            row_of_lead[lead - 0x80] = kUserDefinedRow;
            continue;
        }
        if (rows.size() / kRowLength >= kEmptyRow) fail("too many rows");
        row_of_lead[lead - 0x80] = static_cast<unsigned>(rows.size() / kRowLength);
        rows.insert(rows.end(), row.begin(), row.end());
    }

    // Encoding: what inverting the decoding gives, the highest code winning,
    // against what iconv gives for every character of the BMP.
    std::map<char32_t, std::uint16_t> inverted;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (single[byte] != kNoCharacter) inverted[single[byte]] = static_cast<std::uint16_t>(byte);
    }
    for (const auto& [code, cp] : pairs) inverted[cp] = code;  // ascending: the highest stays
    std::vector<unsigned> exceptions;
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::uint16_t code = kNoCode;
        if (const auto bytes = convert(encoder, utf8_of(cp))) {
            const auto b = [&](std::size_t i) { return static_cast<unsigned char>((*bytes)[i]); };
            if (bytes->size() == 1) {
                code = b(0);
            } else if (bytes->size() == 2) {
                code = static_cast<std::uint16_t>(b(0) << 8 | b(1));
            } else {
                fail("a character encodes to more than two bytes");
            }
        }
        const auto found = inverted.find(cp);
        const std::uint16_t derived = found == inverted.end() ? kNoCode : found->second;
        if (code != derived) exceptions.insert(exceptions.end(), {unsigned(cp), code});
    }
    // Beyond the BMP, CP932 has nothing, but iconv drops some characters (the
    // language tags) without a word: the table must drop them too.
    std::vector<unsigned> dropped;  // first, last of each range
    for (char32_t cp = 0x10000; cp <= 0x10FFFF; ++cp) {
        const auto bytes = convert(encoder, utf8_of(cp));
        if (!bytes) continue;
        if (!bytes->empty()) fail("U+" + std::to_string(cp) + " beyond the BMP encodes");
        if (!dropped.empty() && dropped.back() == cp - 1) {
            dropped.back() = cp;
        } else {
            dropped.insert(dropped.end(), {unsigned(cp), unsigned(cp)});
        }
    }

    const std::string text =
        "// Generated by tools/make_cp932_table.cpp from the CP932 of glibc's iconv; do not "
        "edit.\n\n" +
        text_of("constexpr std::uint16_t kSingleBytes[256]", single, 8, true) +
        text_of("constexpr std::uint8_t kRowOfLead[128]", row_of_lead, 16, false) +
        "constexpr std::size_t kRowCount = " + std::to_string(rows.size() / kRowLength) + ";\n\n" +
        text_of("constexpr std::uint16_t kRows[kRowCount * kRowLength]", rows, 12, true) +
        text_of("constexpr std::uint16_t kEncodeExceptions[]", exceptions, 8, true) +
        text_of("constexpr char32_t kDroppedRanges[]", dropped, 8, true);
    // Written only once complete, so that a failure leaves the old table.
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) fail(std::string("cannot create ") + argv[1]);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written) fail(std::string("cannot write ") + argv[1]);
    iconv_close(decoder);
    iconv_close(encoder);
    return 0;
}
