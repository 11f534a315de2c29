// Conversion between UTF-8 and CP932, through iconv and through the CP932
// table alike: every test runs once for each.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "text/converter.h"
#include "text/encoding.h"

namespace mirevo::encoding {
// Names the backend in the tests' output.
void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::iconv ? "iconv" : "table");
}
}  // namespace mirevo::encoding

namespace {

using mirevo::encoding::Backend;
using mirevo::encoding::to_sjis;
using mirevo::encoding::to_sjis_within;
using mirevo::encoding::to_utf8;

class Encoding : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::iconv && !mirevo::encoding::iconv_available()) {
            GTEST_SKIP() << "this C library's iconv has no CP932";
        }
    }

private:
    mirevo::encoding::UseBackend backend_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Backends, Encoding, ::testing::Values(Backend::iconv, Backend::table),
                         [](const auto& info) {
                             return info.param == Backend::iconv ? "Iconv" : "Table";
                         });

struct Pair {
    const char* utf8;
    std::string sjis;
};

TEST_P(Encoding, KnownBytesRoundTrip) {
    const std::vector<Pair> cases = {
        {"abc\\~", "abc\\~"},
        {"ソ", "\x83\x5C"},
        {"表", "\x95\x5C"},
        {"１００", "\x82\x50\x82\x4F\x82\x4F"},
        {"★", "\x81\x9A"},
        {"ｱ", "\xB1"},
        {"①㈱", "\x87\x40\x87\x8A"},
        {"～", "\x81\x60"},
        {"改行\r\n", "\x89\xFC\x8D\x73\r\n"},
    };
    for (const Pair& c : cases) {
        EXPECT_EQ(to_sjis(c.utf8), c.sjis) << c.utf8;
        EXPECT_EQ(to_utf8(c.sjis), c.utf8) << c.utf8;
    }
}

TEST_P(Encoding, InputMethodCharactersKeepTheirCp932Twin) {
    const std::vector<Pair> cases = {
        {"\u301C", "\x81\x60"},  // WAVE DASH
        {"\uFF5E", "\x81\x60"},  // FULLWIDTH TILDE
        {"\u2016", "\x81\x61"},  // DOUBLE VERTICAL LINE
        {"\u2212", "\x81\x7C"},  // MINUS SIGN
        {"\u00A2", "\x81\x91"},  // CENT SIGN
        {"\u00A3", "\x81\x92"},  // POUND SIGN
        {"\u00AC", "\x81\xCA"},  // NOT SIGN
        {"\u2014", "\x81\x5C"},  // EM DASH
    };
    for (const Pair& c : cases) EXPECT_EQ(to_sjis(c.utf8), c.sjis) << c.utf8;
}

TEST_P(Encoding, CharactersOutsideCp932BecomeReferences) {
    const std::vector<Pair> cases = {
        {"\U0001F600", "&#128512;"},
        {"a한b", "a&#54620;b"},
        {"ア\U0001F600イ", "\x83\x41&#128512;\x83\x43"},
        {"\xFF", "&#65533;"},                          // not UTF-8 at all
        {"a\xE3\x81", "a&#65533;&#65533;"},            // a character cut short
        {"\xED\xA0\x80", "&#65533;&#65533;&#65533;"},  // an encoded surrogate
    };
    for (const Pair& c : cases) EXPECT_EQ(to_sjis(c.utf8), c.sjis) << c.sjis;
}

TEST_P(Encoding, UndecodableBytesShowAsReplacementCharacters) {
    EXPECT_EQ(to_utf8("a\x80"
                      "b"),
              "a\uFFFD"
              "b");
    EXPECT_EQ(to_utf8("\xFF\xFE"), "\uFFFD\uFFFD");
    EXPECT_EQ(to_utf8("a\x83"), "a\uFFFD");  // a lead byte at the very end
    EXPECT_EQ(to_utf8(""), "");
}

TEST_P(Encoding, FittingKeepsWholeCharactersAndReferences) {
    struct Case {
        const char* utf8;
        std::size_t max;
        std::string sjis;
        bool cut;
    };
    const std::vector<Case> cases = {
        {"abc", 3, "abc", false},
        {"abcd", 3, "abc", true},
        {"aア", 2, "a", true},
        {"aア", 3, "a\x83\x41", false},
        {"a\U0001F600", 9, "a", true},
        {"a\U0001F600", 10, "a&#128512;", false},
        {"a\U0001F600b", 10, "a&#128512;", true},
        {"", 0, "", false},
        {"a", 0, "", true},
    };
    for (const Case& c : cases) {
        const auto fitted = to_sjis_within(c.utf8, c.max);
        EXPECT_EQ(fitted.sjis, c.sjis) << c.utf8 << " within " << c.max;
        EXPECT_EQ(fitted.cut, c.cut) << c.utf8 << " within " << c.max;
    }
}

TEST_P(Encoding, LongTextsConvertWhole) {
    std::string utf8;
    for (int i = 0; i < 5000; ++i) utf8 += "あa\U0001F600";
    const std::string sjis = to_sjis(utf8);
    EXPECT_EQ(sjis.size(), 5000u * (2 + 1 + 9));
    EXPECT_EQ(to_utf8(to_sjis("あいうえおabc漢字")), "あいうえおabc漢字");
}

// Input goes to the converter in pieces, from 64 bytes and growing, small again after
// each refused character: runs of kanji of every length between emoji put the
// pieces' ends inside characters everywhere. Each must come through whole, and
// a cut must fall between whole characters or references.
TEST_P(Encoding, CharactersAcrossConversionPieces) {
    std::string utf8 = "ab";
    std::string sjis = "ab";
    std::string back = "ab";              // sjis as UTF-8 again
    std::vector<std::size_t> ends{1, 2};  // where each character's CP932 form ends
    const auto add = [&](const char* character, const std::string& cp932, const char* again) {
        utf8 += character, sjis += cp932, back += again;
        ends.push_back(sjis.size());
    };
    for (int run = 1; run <= 300; ++run) {
        for (int i = 0; i < run; ++i) add("漢", "\x8A\xBF", "漢");
        add("\U0001F600", "&#128512;", "&#128512;");
    }
    EXPECT_EQ(to_sjis(utf8), sjis);
    EXPECT_EQ(to_utf8(sjis), back);
    for (const std::size_t max :
         {std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{1000}, std::size_t{4097},
          sjis.size() - 1, sjis.size()}) {
        const std::size_t kept = *std::prev(std::upper_bound(ends.begin(), ends.end(), max));
        const auto fitted = to_sjis_within(utf8, max);
        EXPECT_EQ(fitted.sjis, sjis.substr(0, kept)) << max;
        EXPECT_EQ(fitted.cut, kept < sjis.size()) << max;
    }
}

// Every character CP932 lacks is a stop of its own: many in a row must each
// come through.
TEST_P(Encoding, ManyRefusedCharactersComeThrough) {
    std::string emoji;
    std::string references;
    for (int i = 0; i < 80000; ++i) emoji += "\U0001F600", references += "&#128512;";
    EXPECT_EQ(to_sjis(emoji), references);
    const auto fitted = to_sjis_within(emoji, 999);
    EXPECT_EQ(fitted.sjis, references.substr(0, 999));
    EXPECT_TRUE(fitted.cut);

    std::string replacements;
    for (int i = 0; i < 80000; ++i) replacements += "\uFFFD";
    EXPECT_EQ(to_utf8(std::string(80000, '\x80')), replacements);
    EXPECT_EQ(to_utf8("\x80" + to_sjis(std::string(10000, 'x') + "漢")),
              "\uFFFD" + std::string(10000, 'x') + "漢");
}

}  // namespace
