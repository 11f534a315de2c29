// The pictures' line wrapping and layout, fed a fixed measure: the rules
// line by line, and the whole layout of a set, which the browser's core,
// given the same measure, must lay out exactly alike
// (tests/wasm/pictures.test.mjs compares it with the same file).

#include "share/picture_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "questions/set_file.h"
#include "record/answer_form.h"
#include "text/encoding.h"

namespace mirevo::share {
namespace {

// A monospace-like measure: `pixels` for a wide character, half for a
// narrow one (below U+1100, and half-width katakana), summed by code point.
double mono(std::string_view text, int pixels) {
    double width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t code = size == 1 ? lead : lead & (0x3F >> (size - 1));
        for (std::size_t k = 1; k < size && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        const bool narrow = code < 0x1100 || (code >= 0xFF61 && code <= 0xFF9F);
        width += narrow ? pixels / 2.0 : pixels;
        i += size;
    }
    return width;
}

std::vector<std::string> lines_of(std::string_view text, double width) {
    std::vector<std::string> out;
    for (const TextLine& line :
         wrap_lines(text, width, [](std::string_view t) { return mono(t, 10); })) {
        out.emplace_back(text.substr(line.begin, line.end - line.begin));
    }
    return out;
}

struct WrapCase {
    const char* name;
    const char* text;
    double width;  // at 10 per wide character, 5 per narrow
    std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.name;
}

class Wrapping : public testing::TestWithParam<WrapCase> {};

// Each case's lines, and the lines joined by the text's own breaks give the text back.
TEST_P(Wrapping, BreaksAsTheRulesSayAndLosesNothing) {
    const WrapCase& c = GetParam();
    const std::vector<std::string> lines = lines_of(c.text, c.width);
    EXPECT_EQ(lines, c.lines);
    std::string joined;
    for (const TextLine& line :
         wrap_lines(c.text, c.width, [](std::string_view t) { return mono(t, 10); })) {
        if (line.begin > joined.size()) joined += '\n';
        joined += std::string_view(c.text).substr(line.begin, line.end - line.begin);
        EXPECT_LE(line.width, c.width) << c.name;
    }
    EXPECT_EQ(joined, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Wrapping,
    testing::Values(
        WrapCase{"japanese_anywhere", "あいうえおかきくけこ", 40, {"あいうえ", "おかきく", "けこ"}},
        // 。 and 」 never start a line: the character before them goes along.
        WrapCase{"no_start_punctuation", "あいう。えお", 30, {"あい", "う。え", "お"}},
        WrapCase{"no_start_bracket", "あい」う", 20, {"あ", "い」", "う"}},
        WrapCase{"no_start_small_kana", "あきゃ", 20, {"あ", "きゃ"}},
        WrapCase{"no_start_long_mark", "あいー", 20, {"あ", "いー"}},
        WrapCase{"no_start_half_width", "ｱｲｳｴ｡ｵ", 20, {"ｱｲｳ", "ｴ｡ｵ"}},
        // 「 never ends a line: it goes to the next with what it opens.
        WrapCase{"no_end_bracket", "あい「う」", 30, {"あい", "「う」"}},
        WrapCase{"latin_words", "one two three four", 45, {"one two ", "three ", "four"}},
        WrapCase{"word_after_japanese", "日本語word", 40, {"日本語", "word"}},
        // A word longer than a line starts on a line of its own, broken where it must.
        WrapCase{"overlong_word", "a bcdefghijkl", 30, {"a ", "bcdefg", "hijkl"}},
        WrapCase{"only_no_start", "ーーーー", 20, {"ーー", "ーー"}},
        WrapCase{"hard_breaks", "あ\n\nいう", 100, {"あ", "", "いう"}},
        WrapCase{"empty", "", 100, {""}}, WrapCase{"spaces_hang", "ab    cd", 15, {"ab    ", "cd"}},
        WrapCase{"emoji_sequence", "あ👍🏽い", 20, {"あ", "👍🏽", "い"}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// Widths are asked for once each, not once a line.
TEST(Wrapping, MeasuresEachPieceOnce) {
    int calls = 0;
    CachedAdvance advance([&](std::string_view t) {
        ++calls;
        return mono(t, 10);
    });
    std::string text;
    for (int i = 0; i < 50; ++i) text += "あいうえお word ";
    const auto lines = wrap_lines(text, 200, [&](std::string_view t) { return advance(t); });
    EXPECT_GT(lines.size(), 10u);
    EXPECT_LE(calls, 8);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The record the browser's test makes too: a sample set, the fixture's
// answers as typed ("\n" for a line break), and the design.
std::unique_ptr<WizardRecord> fixture_record(int design) {
    auto record = std::make_unique<WizardRecord>();
    record->set_name = encoding::to_sjis("大学生に100の質問");
    const std::string set =
        read_file(std::string(MIREVO_TEST_DATA) + "/../../data/q_mat/大学生に100の質問.txt");
    EXPECT_TRUE(questions::read_set_bytes(*record, set));
    std::istringstream answers(read_file(std::string(MIREVO_TEST_DATA) + "/pictures/answers.txt"));
    for (std::string line; std::getline(answers, line);) {
        const std::size_t tab = line.find('\t');
        std::string typed = line.substr(tab + 1);
        for (std::size_t at; (at = typed.find("\\n")) != std::string::npos;)
            typed.replace(at, 2, "\n");
        record->answers[std::stoi(line.substr(0, tab))].assign(answer_to_record(typed),
                                                               kAnswerLimit);
    }
    record->design.assign(writer::design_name_sjis(design), kDesignLimit);
    return record;
}

const std::vector<int> kChosen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 50, 100};

// One design of each family, laid out with the fixed measure, equals the
// layouts recorded in the fixture, which the browser's core must give too.
// MIREVO_WRITE_LAYOUTS=1 writes the file afresh after a deliberate change.
TEST(PictureLayout, EachFamilyLaysOutAsRecorded) {
    std::string json = "[";
    for (const writer::Family family : {writer::Family::table, writer::Family::framed,
                                        writer::Family::star, writer::Family::rule}) {
        for (int design = 0; design < writer::kDesignCount; ++design) {
            if (writer::designs()[design].family != family) continue;
            const auto record = fixture_record(design);
            const PictureLayout layout =
                lay_out_pictures(*record, kChosen, [](TextRole role, std::string_view text) {
                    return mono(text, style_of(role).pixels);
                });
            if (json.size() > 1) json += ",\n";
            json += layout_json(layout);
            break;
        }
    }
    json += "]\n";
    const std::string path = std::string(MIREVO_TEST_DATA) + "/pictures/layouts.json";
    if (std::getenv("MIREVO_WRITE_LAYOUTS")) std::ofstream(path, std::ios::binary) << json;
    EXPECT_EQ(json, read_file(path));
}

}  // namespace
}  // namespace mirevo::share
