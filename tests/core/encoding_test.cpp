// Conversion between UTF-8 and CP932.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/encoding.h"

namespace {

using mirevo::encoding::to_sjis;
using mirevo::encoding::to_sjis_within;
using mirevo::encoding::to_utf8;

struct Pair {
    const char* utf8;
    std::string sjis;
};

TEST(Encoding, KnownBytesRoundTrip) {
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

TEST(Encoding, InputMethodCharactersKeepTheirCp932Twin) {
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

TEST(Encoding, CharactersOutsideCp932BecomeReferences) {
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

TEST(Encoding, UndecodableBytesShowAsReplacementCharacters) {
    EXPECT_EQ(to_utf8("a\x80"
                      "b"),
              "a\uFFFD"
              "b");
    EXPECT_EQ(to_utf8("\xFF\xFE"), "\uFFFD\uFFFD");
    EXPECT_EQ(to_utf8("a\x83"), "a\uFFFD");  // a lead byte at the very end
    EXPECT_EQ(to_utf8(""), "");
}

TEST(Encoding, FittingKeepsWholeCharactersAndReferences) {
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

TEST(Encoding, LongTextsConvertWhole) {
    std::string utf8;
    for (int i = 0; i < 5000; ++i) utf8 += "あa\U0001F600";
    const std::string sjis = to_sjis(utf8);
    EXPECT_EQ(sjis.size(), 5000u * (2 + 1 + 9));
    EXPECT_EQ(to_utf8(to_sjis("あいうえおabc漢字")), "あいうえおabc漢字");
}

}  // namespace
