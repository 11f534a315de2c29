// Shift-JIS byte operations and the text-mode reader and writer.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "text/sjis.h"
#include "text/terminal_text.h"
#include "text/textio.h"

namespace {

using namespace std::string_literals;
namespace sjis = mirevo::sjis;
using mirevo::textio::TextOut;
using mirevo::textio::TextReader;

// Each of these is a two-byte Shift-JIS character. The trail byte of kSo and kHyou is 0x5C, the
// same byte as an ASCII backslash, so a byte-by-byte search would find a false "\\" inside them.
// kA has the ordinary trail byte 0x41.
constexpr std::string_view kSo = "\x83\x5C";    // "ソ": its trail byte is a backslash
constexpr std::string_view kHyou = "\x95\x5C";  // "表"
constexpr std::string_view kA = "\x83\x41";     // "ア"

// In the first case the 5C inside kSo is a trail byte, so only the two later backslashes, each at
// a character start, become "/". An empty pattern leaves the text as it was.
TEST(SjisSearch, TrailByteBackslashNeverStartsAMatch) {
    struct Case {
        std::string text, from, to, expected;
    };
    const std::vector<Case> cases = {
        {std::string(kSo) + "\\r\\n", "\\", "/", std::string(kSo) + "/r/n"},
        {std::string(kHyou) + "\\r\\n" + std::string(kHyou), "\\r\\n", "<br>",
         std::string(kHyou) + "<br>" + std::string(kHyou)},
        // 83 5C 72 5C 6E: "ソ" followed by "r\n" holds no escape at a character start.
        {std::string(kSo) + "r\\n", "\\r\\n", "<br>", std::string(kSo) + "r\\n"},
        {"a\\r\\nb\\r\\n", "\\r\\n", "<br>", "a<br>b<br>"},
        // The search goes on behind the replaced part, so the result is not rescanned.
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sjis::replace_all(c.text, c.from, c.to), c.expected) << c.text;
    }
}

// Trace of the cut: the bytes are 61 62 83 41 63. With max 3 the cut would fall between 83 and 41,
// so the whole "ア" is dropped and the result is "ab". With max 4 the character fits.
TEST(SjisCut, NeverSplitsACharacter) {
    const std::string text = "ab"s + std::string(kA) + "c";  // 61 62 83 41 63
    struct Case {
        std::size_t max;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, ""}, {2, "ab"}, {3, "ab"}, {4, "ab"s + std::string(kA)}, {5, text}, {99, text},
    };
    for (const Case& c : cases) EXPECT_EQ(sjis::cut(text, c.max), c.expected) << c.max;
    // A lead byte with nothing behind it is a character of its own.
    EXPECT_EQ(sjis::cut("a\x83", 2), "a\x83");
    // A lead byte at the end of the text has no trail byte, so it is one byte wide. At offset 0 of
    // kSo the lead and trail bytes together make the width 2.
    EXPECT_EQ(sjis::char_width("a\x83", 1), 1u);
    EXPECT_EQ(sjis::char_width(kSo, 0), 2u);
}

// right takes the last n bytes, clamped to the range from 0 to the text's size, so 10 gives the
// whole text and -4 gives an empty string.
TEST(SjisRight, CountsBytesAndClampsNegative) {
    EXPECT_EQ(sjis::right("abcdef", 2), "ef");
    EXPECT_EQ(sjis::right("abc", 3), "abc");
    EXPECT_EQ(sjis::right("abc", 10), "abc");
    EXPECT_EQ(sjis::right("abc", 0), "");
    EXPECT_EQ(sjis::right("abc", -4), "");
}

// A reader over a temporary file holding `bytes`.
class ReaderOver final {
public:
    // file_ is declared before reader_, so the file exists when reader_ is built and outlives it
    // on destruction. The rewind puts the reader at the first written byte.
    explicit ReaderOver(const std::string& bytes) : file_(std::tmpfile()), reader_(file_.get()) {
        std::fwrite(bytes.data(), 1, bytes.size(), file_.get());
        std::rewind(file_.get());
    }
    // Reads until read_bounded_line returns an empty optional, at end of file or on failure.
    std::vector<std::string> lines(std::size_t limit) {
        std::vector<std::string> result;
        while (auto line = reader_.read_bounded_line(limit)) result.push_back(*line);
        return result;
    }
    TextReader& reader() { return reader_; }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    TextReader reader_;
};

// Both CR LF and LF become "\n", and a CR not followed by LF stays as a byte. A 0x1A byte ends the
// file even mid-line, so "t\x1Awo" gives "t" and nothing after it is read.
TEST(TextReader, LineEndsAndEndOfFileMark) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"crlf", "one\r\ntwo\r\n", {"one\n", "two\n"}},
        {"lf", "one\ntwo\n", {"one\n", "two\n"}},
        {"lone cr is a byte", "a\rb\r\n", {"a\rb\n"}},
        {"cr at the end", "a\r", {"a\r"}},
        {"no final line end", "one\r\ntwo", {"one\n", "two"}},
        {"empty lines", "\r\n\n", {"\n", "\n"}},
        {"0x1a ends the file", "one\r\nt\x1Awo\r\nthree\r\n", {"one\n", "t"}},
        {"0x1a right after cr", "a\r\x1A\nb", {"a\r"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        ReaderOver over(c.bytes);
        EXPECT_EQ(over.lines(100), c.expected) << c.name;
        EXPECT_FALSE(over.reader().failed()) << c.name;
    }
}

// Trace with limit 6: "abcd" plus the lead byte 83 would take 5 bytes, but its trail byte would be
// the 6th, so the character is dropped and "abcd" is kept. The rest of a cut line is skipped, so
// the next read still gives "next\n". Limit 1 keeps no bytes, so each line reads as empty.
TEST(TextReader, LongLineKeepsItsBeginningAndSkipsTheRest) {
    // limit 6 keeps at most 5 bytes, the line end counting when it fits.
    struct Case {
        const char* name;
        std::string line;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"fits with its end", "abcd\r\n", "abcd\n"},
        {"end does not fit", "abcde\r\n", "abcde"},
        {"cut", "abcdefgh\r\n", "abcde"},
        {"cut lands on a lead byte", "abcd"s + std::string(kA) + "\r\n", "abcd"},
        {"cut behind a whole character", "abc"s + std::string(kA) + "x\r\n",
         "abc"s + std::string(kA)},
    };
    for (const Case& c : cases) {
        ReaderOver over(c.line + "next\r\n");
        EXPECT_EQ(over.lines(6), (std::vector<std::string>{c.expected, "next\n"})) << c.name;
    }
    ReaderOver last_line("abcdefgh");
    EXPECT_EQ(last_line.lines(6), std::vector<std::string>{"abcde"});
    ReaderOver nothing_kept("abc\nd\n");
    EXPECT_EQ(nothing_kept.lines(1), (std::vector<std::string>{"", ""}));
}

TEST(TextReader, ReadErrorIsReported) {
    // glibc opens a folder for reading; the first read fails with EISDIR.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> folder(std::fopen("/", "r"), &std::fclose);
    ASSERT_NE(folder, nullptr);
    TextReader reader(folder.get());
    // A failed read also returns an empty optional, as end of file does; failed() is what tells
    // the two apart.
    EXPECT_EQ(reader.read_bounded_line(100), std::nullopt);
    EXPECT_TRUE(reader.failed());
}

TEST(TextOut, LineFeedBecomesCrLfAndCrStays) {
    TextOut out;
    out << "a\nb"
        << "\r"
        << "\n\n";
    out.write("c\r\n");
    // Each "\n" gains a CR even when a CR already comes before it, so "\r" then "\n" written as
    // separate pieces gives "\r\r\n".
    EXPECT_EQ(out.bytes(), "a\r\nb\r\r\n\r\nc\r\r\n");
    EXPECT_EQ(out.take(), "a\r\nb\r\r\n\r\nc\r\r\n");
}

// Nothing a page holds reaches a terminal as a command.
TEST(TerminalText, ControlsBecomeReplacementCharacters) {
    // ESC, BEL, NUL, DEL, C1 controls in UTF-8 form and bytes that are not UTF-8 each become
    // U+FFFD. Tab and LF stay. A CR stays only in CR LF; a lone CR, which could overwrite a line,
    // is replaced.
    const struct {
        std::string_view text, shown;
    } cases[] = {
        {"\x1b]8;;http://x.example\x1b\\link\x1b]8;;\x1b\\",
         "\uFFFD]8;;http://x.example\uFFFD\\link\uFFFD]8;;\uFFFD\\"},
        {"\x1b[2J\x1b]0;title\x07", "\uFFFD[2J\uFFFD]0;title\uFFFD"},
        {"over\rwritten\r\nnext", "over\uFFFDwritten\r\nnext"},
        {"a\tb\nc", "a\tb\nc"},
        {std::string_view("nul\0del\x7f", 8), "nul\uFFFDdel\uFFFD"},
        {"c1\xC2\x9B\xC2\x85", "c1\uFFFD\uFFFD"},                // CSI and NEL as characters
        {"raw\x9B[2J\xFF", "raw\uFFFD[2J\uFFFD"},                // bytes that are not UTF-8
        {"日本語 \u00A0\U0001F600", "日本語 \u00A0\U0001F600"},  // the rest as it is
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mirevo::text::terminal_safe(c.text), c.shown) << c.text;
    }
}

}  // namespace
