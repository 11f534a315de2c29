// Making a set file from a copied question list: what is accepted reads back
// through the set reader as written, and what the reader would cut or misread
// is refused, naming the line.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "places/places.h"
#include "questions/set_file.h"
#include "questions/set_import.h"
#include "record/wizard_record.h"
#include "support/support.h"

namespace mirevo {
namespace {

namespace fs = std::filesystem;

// The set file or the refusal's message, as text a failed expectation shows.
struct ImportedSet {
    std::string file, error;
};

ImportedSet import_set(std::string_view list) {
    const questions::ImportResult set = questions::import_set(list);
    return set ? ImportedSet{*set, {}} : ImportedSet{{}, set.error().detail};
}
using test::count;
using test::sjis;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string lead(int question) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d.", question);
    return text;
}

// A list as a user copies it: the provider ("ソ" has the trail byte 0x5C), the
// address, then questions of which every third brings its own lead.
std::vector<std::string> list_lines() {
    std::vector<std::string> lines = {"提供者ソ", "https://example.com/q/"};
    for (int i = 1; i <= kQuestionCount; ++i) {
        const std::string text = "質問" + std::to_string(i) + "は？";
        lines.push_back(i % 3 == 0 ? lead(i) + text : text);
    }
    return lines;
}

std::string join(const std::vector<std::string>& lines, std::string_view end) {
    std::string text;
    for (const std::string& line : lines) text += line + std::string(end);
    return text;
}

// `utf8` in UTF-16 (`unit` 2) or UTF-32 (4), big- or little-endian, with or
// without the byte-order mark, as editors save "Unicode" text.
std::string wide(std::string_view utf8, int unit, bool big, bool marked) {
    std::u32string points = marked ? U"\uFEFF" : U"";
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = utf8[i];
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) point = point << 6 | (utf8[i + k] & 0x3F);
        points += point;
        i += length;
    }
    std::string out;
    const auto put = [&](char32_t value) {
        for (int k = 0; k < unit; ++k) out += char(value >> 8 * (big ? unit - 1 - k : k) & 0xFF);
    };
    for (const char32_t point : points) {
        if (unit == 2 && point > 0xFFFF) {
            put(0xD800 + ((point - 0x10000) >> 10));
            put(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            put(point);
        }
    }
    return out;
}

// Reads the set file `file` as the wizard does, through a scratch set folder.
class SetImport : public testing::Test {
protected:
    WizardRecord& read_back(const std::string& file) {
        fs::create_directories(folder_);
        test::write_file(questions::set_file_path(title_, folder_), file);
        record_->set_name = title_;
        EXPECT_TRUE(questions::read_set(*record_, folder_));
        return *record_;
    }
    questions::SetHead head() const { return questions::read_set_head(title_, folder_).value(); }

    const std::string title_ = sjis("詩人さんに１００の質問");
    const test::ScratchFolder root_;
    const fs::path folder_ = root_ / "q_mat";
    const std::unique_ptr<WizardRecord> record_ = std::make_unique<WizardRecord>();
};

TEST_F(SetImport, AUtf8ListReadsBackAsTheSameSetWithLeadsAndEscapes) {
    std::vector<std::string> lines = list_lines();
    lines[2 + 4] = "005.改行<br>あり<BR/>二<br />三\\r\\n四<bR >五";
    lines[2 + 6] =
        "〜ｶﾀｶﾅ &#128512; &amp; の文字";  // a wave dash, half-width kana, typed references
    // A byte-order mark, CR LF, and blank lines at the end.
    const std::string list = std::string(kBom) + join(lines, "\r\n") + " \t\r\n\u3000\r\n\r\n";

    const ImportedSet set = import_set(list);
    ASSERT_EQ(set.error, "");
    EXPECT_EQ(count(set.file, "\r\n"), 102u);
    EXPECT_TRUE(set.file.ends_with("\r\n"));

    const WizardRecord& record = read_back(set.file);
    EXPECT_EQ(record.provider_name.view(), sjis("提供者ソ\n"));
    EXPECT_EQ(record.provider_url.view(), "https://example.com/q/\n");
    for (int i = 1; i <= kQuestionCount; ++i) {
        std::string expected = lead(i) + "質問" + std::to_string(i) + "は？\n";
        if (i == 5) expected = "005.改行\\r\\nあり\\r\\n二\\r\\n三\\r\\n四<bR >五\n";
        if (i == 7) expected = "007.〜ｶﾀｶﾅ &#128512; &amp; の文字\n";
        EXPECT_EQ(record.questions[i].view(), sjis(expected)) << i;
    }
    EXPECT_EQ(head().name, sjis("提供者ソ\n"));
    EXPECT_EQ(head().url, "https://example.com/q/\n");
}

// Detection: Shift-JIS is what is not UTF-8; LF and CR LF are the same.
TEST_F(SetImport, ShiftJisAndLfListsGiveTheSameFile) {
    const std::vector<std::string> lines = list_lines();
    const ImportedSet reference = import_set(join(lines, "\r\n"));
    ASSERT_EQ(reference.error, "");
    for (const std::string& list :
         {join(lines, "\n"), sjis(join(lines, "\n")), sjis(join(lines, "\r\n")),
          std::string(kBom) + join(lines, "\n"), join(lines, "\n") + "\n\n"}) {
        const ImportedSet set = import_set(list);
        EXPECT_EQ(set.error, "");
        EXPECT_EQ(set.file, reference.file) << testing::PrintToString(list.substr(0, 40));
    }
    // The last line needs no line end.
    std::string unended = join(lines, "\n");
    unended.pop_back();
    EXPECT_EQ(import_set(unended).file, reference.file);
}

// The limits are those of the reader: what is accepted reads back whole, one
// byte more is refused. Lengths count Shift-JIS bytes after the lead is added
// and the break tags are made escapes.
TEST_F(SetImport, LinesUpToWhatTheReaderKeepsAreAcceptedAndReadBackWhole) {
    const auto bytes = [](std::size_t n) {  // n Shift-JIS bytes, double-byte characters first
        std::string text;
        for (std::size_t i = 0; i + 1 < n; i += 2) text += "あ";
        return n % 2 == 0 ? text : text + "x";
    };
    const struct {
        std::size_t line;
        std::string text;
        std::string stored;  // as the set file holds it; empty when refused
    } cases[] = {
        {1, bytes(98), sjis(bytes(98))},
        {1, bytes(99), ""},
        {2, "http://" + std::string(91, 'u'), "http://" + std::string(91, 'u')},
        {2, "http://" + std::string(92, 'u'), ""},
        {3, bytes(995), sjis("001." + bytes(995))},
        {3, bytes(996), ""},
        {3, "001." + bytes(995), sjis("001." + bytes(995))},
        {3, std::string(991, 'x') + "<br />", "001." + std::string(991, 'x') + "\\r\\n"},
        {3, std::string(992, 'x') + "<br />", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines = list_lines();
        lines[c.line - 1] = c.text;
        const ImportedSet set = import_set(join(lines, "\n"));
        const std::string shown =
            "line " + std::to_string(c.line) + " of " + std::to_string(c.text.size()) + " bytes";
        if (c.stored.empty()) {
            EXPECT_EQ(set.file, "") << shown;
            EXPECT_TRUE(set.error.starts_with("line " + std::to_string(c.line) + ": "))
                << shown << ": " << set.error;
            continue;
        }
        ASSERT_EQ(set.error, "") << shown;
        const WizardRecord& record = read_back(set.file);
        const std::string read = c.line == 1   ? head().name
                                 : c.line == 2 ? head().url
                                               : std::string(record.questions[1].view());
        EXPECT_EQ(read, c.stored) << shown;
        EXPECT_EQ(record.questions[2].view(), sjis("002.質問2は？\n")) << shown;
    }
}

TEST_F(SetImport, WhatTheReaderWouldCutOrMisreadIsRefusedNamingTheLine) {
    const auto changed = [](const std::function<void(std::vector<std::string>&)>& change) {
        std::vector<std::string> lines = list_lines();
        change(lines);
        return join(lines, "\r\n");
    };
    // Lines copied from places of both encodings: those for which `in_sjis`
    // holds (counting from 0) are Shift-JIS, the others UTF-8.
    const auto mixed = [](const std::function<bool(std::size_t)>& in_sjis) {
        std::vector<std::string> lines = list_lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (in_sjis(i)) lines[i] = sjis(lines[i]);
        }
        return join(lines, "\r\n");
    };
    // Ideographic spaces and 一 (U+3000, U+4E00) put NUL bytes on the other side in UTF-16.
    const std::string spaced = changed([](auto& l) { l[10] = "一　二　三　四　一番は？"; });
    const struct {
        const char* name;
        std::string list;
        std::string_view line, says;
    } cases[] = {
        {"provider's name too long", changed([](auto& l) { l[0] = std::string(99, 'p'); }),
         "line 1: ", "99 bytes"},
        {"99 questions", changed([](auto& l) { l.pop_back(); }), "line 101: ", "99 questions"},
        {"101 questions", changed([](auto& l) { l.push_back("質問101"); }),
         "line 103: ", "exactly 100"},
        {"a wrong lead", changed([](auto& l) { l[8] = "008.質問7"; }), "line 9: ", "008."},
        {"an empty question", changed([](auto& l) { l[50] = " "; }), "line 51: ", "empty"},
        {"an emoji", changed([](auto& l) { l[6] = "絵文字😀です"; }), "line 7: ", "\"😀\" (U+1F600)"},
        {"a no-break space", changed([](auto& l) { l[0] = "A\u00A0B"; }), "line 1: ", "U+00A0"},
        {"a NUL byte", changed([](auto& l) { l[3] = std::string("a\0b", 3); }), "line 4: ", "NUL"},
        {"a lone CR", changed([](auto& l) { l[3] = "a\rb"; }), "line 4: ", "CR"},
        {"a CR at the very end", join(list_lines(), "\n") + "\r", "line 103: ", "CR"},
        {"0x1A", changed([](auto& l) { l[10] += "\x1A"; }), "line 11: ", "0x1A"},
        {"not UTF-8 after a byte-order mark",
         std::string(kBom) + changed([](auto& l) { l[5] = "\x82\xA0"; }), "line 6: ", "not UTF-8"},
        {"neither UTF-8 nor Shift-JIS",
         [] {
             std::vector<std::string> lines = list_lines();
             for (std::string& line : lines) line = sjis(line);
             lines[5] += "\x80";
             return join(lines, "\r\n");
         }(),
         "line 6: ", "neither"},
        {"a Shift-JIS line in a UTF-8 list", mixed([](auto i) { return i == 5; }),
         "line 6: ", "not UTF-8 (it looks like Shift-JIS), while the rest of the list is UTF-8"},
        {"a Shift-JIS first line in a UTF-8 list", mixed([](auto i) { return i == 0; }),
         "line 1: ", "while the rest of the list is UTF-8"},
        {"a UTF-8 line in a Shift-JIS list", mixed([](auto i) { return i != 5; }),
         "line 6: ", "UTF-8, while the rest of the list is Shift-JIS"},
        {"half Shift-JIS, then UTF-8", mixed([](auto i) { return i < 50; }), "line 1: ",
         "not UTF-8 (it looks like Shift-JIS), nor are 48 other lines, while the rest of the "
         "list is UTF-8"},
        {"UTF-8 up to line 80, then Shift-JIS", mixed([](auto i) { return i >= 80; }),
         "line 81: ", "nor are 21 other lines, while the rest of the list is UTF-8"},
        {"UTF-16 with its mark", wide(spaced, 2, false, true),
         "this looks like UTF-16: ", "save it as UTF-8"},
        {"UTF-16, little-endian", wide(spaced, 2, false, false),
         "this looks like UTF-16: ", "save it as UTF-8"},
        {"UTF-16, big-endian, LF", wide(join(list_lines(), "\n"), 2, true, false),
         "this looks like UTF-16: ", "save it as UTF-8"},
        {"UTF-32 with its mark", wide(spaced, 4, true, true),
         "this looks like UTF-32: ", "save it as UTF-8"},
        {"UTF-32, little-endian", wide(spaced, 4, false, false),
         "this looks like UTF-32: ", "save it as UTF-8"},
        {"nothing", std::string(kBom) + "\r\n \n", "", "empty"},
    };
    for (const auto& c : cases) {
        const ImportedSet set = import_set(c.list);
        EXPECT_EQ(set.file, "") << c.name;
        EXPECT_TRUE(set.error.starts_with(c.line)) << c.name << ": " << set.error;
        EXPECT_NE(set.error.find(c.says), std::string::npos) << c.name << ": " << set.error;
    }
}

TEST(UserSetFolder, IsTheDataHomeFolderThatTheLookupSearches) {
    const test::EnvironmentVariable home("HOME", "/home/someone");
    const struct {
        std::string data_home;
        fs::path folder;
    } cases[] = {
        {"/data", "/data/mirevo/q_mat"},
        {"", "/home/someone/.local/share/mirevo/q_mat"},
        {"relative/data", "/home/someone/.local/share/mirevo/q_mat"},  // ignored, as the rules say
    };
    for (const auto& c : cases) {
        const test::EnvironmentVariable data_home("XDG_DATA_HOME", c.data_home);
        EXPECT_EQ(places::user_set_folder(), c.folder) << c.data_home;
        EXPECT_EQ(places::set_folders().at(1), c.folder) << c.data_home;
    }
}

}  // namespace
}  // namespace mirevo
