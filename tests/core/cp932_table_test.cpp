// The CP932 table against iconv: the table stands in for iconv where the C
// library has no CP932 (the WebAssembly build), so it must convert every
// character and every code exactly as iconv does.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "text/converter.h"
#include "text/encoding.h"

namespace {

using namespace mirevo::encoding;

struct Outcome {
    Stop stop;
    std::string out;
    std::size_t taken;
    bool operator==(const Outcome&) const = default;
};

Outcome convert(Backend backend, Direction direction, std::string_view in) {
    Converter& converter = mirevo::encoding::converter(backend, direction);
    std::string out(16, '\0');
    std::size_t written = 0;
    std::string_view rest = in;
    const Stop stop = converter.convert(rest, out.data(), out.size(), written);
    out.resize(written);
    return {stop, out, in.size() - rest.size()};
}

std::string utf8_of(char32_t cp) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (cp < 0x80) return {byte(cp)};
    if (cp < 0x800) return {byte(0xC0 | cp >> 6), byte(0x80 | (cp & 0x3F))};
    if (cp < 0x10000) {
        return {byte(0xE0 | cp >> 12), byte(0x80 | (cp >> 6 & 0x3F)), byte(0x80 | (cp & 0x3F))};
    }
    return {byte(0xF0 | cp >> 18), byte(0x80 | (cp >> 12 & 0x3F)), byte(0x80 | (cp >> 6 & 0x3F)),
            byte(0x80 | (cp & 0x3F))};
}

std::string hex(std::string_view bytes) {
    std::string text;
    char byte[4];
    for (const char c : bytes) {
        std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
        text += byte;
    }
    return text;
}

class Cp932Table : public ::testing::Test {
protected:
    void SetUp() override {
        if (!iconv_available()) GTEST_SKIP() << "no iconv with CP932 to compare with";
    }
};

// Every character, those CP932 lacks included: the same bytes, or the same
// refusal. The duplicated codes (NEC's and IBM's extensions hold the same
// characters) go back to the one code iconv chooses.
TEST_F(Cp932Table, EncodesEveryCharacterAsIconvDoes) {
    std::vector<std::string> differences;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string utf8 = utf8_of(cp);
        const Outcome by_iconv = convert(Backend::iconv, Direction::to_sjis, utf8);
        const Outcome by_table = convert(Backend::table, Direction::to_sjis, utf8);
        if (by_iconv != by_table && differences.size() < 20) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X: ", static_cast<unsigned>(cp));
            differences.push_back(name + ("iconv " + hex(by_iconv.out)) + ", table " +
                                  hex(by_table.out));
        }
    }
    EXPECT_EQ(differences, std::vector<std::string>{});
}

// Every single byte and every pair of bytes: the same character, the same
// refusal, and the same incomplete lead byte at the end of the input.
TEST_F(Cp932Table, DecodesEveryCodeAsIconvDoes) {
    std::vector<std::string> differences;
    for (unsigned first = 0; first < 256; ++first) {
        std::vector<std::string> inputs{std::string(1, static_cast<char>(first))};
        for (unsigned second = 0; second < 256; ++second) {
            inputs.push_back({static_cast<char>(first), static_cast<char>(second)});
        }
        for (const std::string& in : inputs) {
            const Outcome by_iconv = convert(Backend::iconv, Direction::to_utf8, in);
            const Outcome by_table = convert(Backend::table, Direction::to_utf8, in);
            if (by_iconv != by_table && differences.size() < 20) {
                differences.push_back(hex(in) + ": iconv " + hex(by_iconv.out) + "stop " +
                                      std::to_string(int(by_iconv.stop)) + ", table " +
                                      hex(by_table.out) + "stop " +
                                      std::to_string(int(by_table.stop)));
            }
        }
    }
    EXPECT_EQ(differences, std::vector<std::string>{});
}

// Texts of everything at once, malformed bytes, cut characters and language
// tags among them, through every function of encoding.h: the rules over the
// two converters give the same results.
TEST_F(Cp932Table, EncodingFunctionsGiveTheSameResults) {
    const std::vector<std::string> parts = {"a",          "\r\n",
                                            "\\",         "~",
                                            "ｱ",          "ソ",
                                            "表",         "漢字",
                                            "①",          "ⅰ",
                                            "￢",         "∵",
                                            "≒",          "Ⅰ",
                                            "\u301C",     "\uFF5E",
                                            "\u2016",     "\u2212",
                                            "\u00A5",     "\u203E",
                                            "\u00A2",     "\u2014",
                                            "\uE000",     "\uE757",
                                            "\uFFFD",     "\uFFFF",
                                            "\U0001F600", "\U000E0041",
                                            "\U000E007F", "\xFF",
                                            "\xE3\x81",   "\xED\xA0\x80",
                                            "\xC0\xAF",   "\xF4\x90\x80\x80",
                                            "\x80",       "\x1A",
                                            "\x81",       "\x85\x40",
                                            "\xEB\x40",   "\xF0\x40",
                                            "\xFA\x40",   "\xFD",
                                            "\x81\x20",   "\xA0"};
    std::uint32_t state = 2024;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    for (int text_number = 0; text_number < 300; ++text_number) {
        std::string text;
        const unsigned length = next() % 200;
        for (unsigned i = 0; i < length; ++i) text += parts[next() % parts.size()];
        const auto results = [&](Backend backend) {
            const UseBackend use(backend);
            std::vector<std::string> all{to_sjis(text), to_utf8(text)};
            for (const std::size_t max : {std::size_t{0}, std::size_t{1}, std::size_t{2},
                                          std::size_t{text.size() / 3}, std::size_t{text.size()}}) {
                const Fitted fitted = to_sjis_within(text, max);
                all.push_back(fitted.sjis + (fitted.cut ? "|cut" : "|whole"));
            }
            return all;
        };
        ASSERT_EQ(results(Backend::table), results(Backend::iconv)) << hex(text);
    }
}

}  // namespace
