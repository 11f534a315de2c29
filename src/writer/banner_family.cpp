// Templates 3 and 4 share one layout, the banner skeleton: the title in a
// bordered banner of the key colour, then a column of question lines with a
// rule of the key colour and plain answer blocks. The star family adds a bottom
// rule and a coloured star to each question; the rule family a double left rule.

#include <array>
#include <string>
#include <string_view>

#include "writer/colourways.h"
#include "writer/families.h"
#include "writer/rows.h"

namespace mirevo::writer {

namespace {

const RowTable& skeleton_rows() {
    static const RowTable rows{
        "<!--\n",
        "BODY{\n",
        "  font-size : x-small;\n",
        "}\n",
        ".t1{\n",
        "$rule_lines$",
        "  width : 70%;\n",
        "  padding : 5px;\n",
        "  text-align : left;\n",
        "}\n",
        ".t2{\n",
        "  width : 70%;\n",
        "$answer_padding$",
        "  text-align : left;\n",
        "}\n",
        "A{\n",
        "  color : $key$;\n",
        "}\n",
        "-->\n",
        "</STYLE>\n",
        "</HEAD>\n",
        "<BODY>\n",
        "<CENTER><BR>\n",
        R"(<B style="color : $key$;padding : 3 15 3 15px;border : 1px solid $key$;letter-spacing : 1px;">$set_name$</B><BR>)"
        "\n",
        "<BR>\n",
        "<BR>\n",
    };
    return rows;
}

const RowTable& star_rule_lines() {
    static const RowTable rows{
        "  border-left : 1px solid $key$;\n",
        "  border-bottom : 1px solid $key$;\n",
    };
    return rows;
}

const RowTable& star_prefix() {
    static const RowTable rows{R"(<DIV class="t1">　<FONT color="$font_color$">★ </FONT>)"};
    return rows;
}

const RowTable& rule_rule_lines() {
    static const RowTable rows{"  border-left : double $key$;\n"};
    return rows;
}

const RowTable& rule_prefix() {
    static const RowTable rows{R"(<DIV class="t1">　)"};
    return rows;
}

// What the star and rule families put into the skeleton, in Shift-JIS.
struct BannerPieces {
    std::string_view rule_lines;       // the `.t1` border lines, one or two
    std::string_view answer_padding;   // the `.t2` padding line
    std::string_view key_colour;       // link colour and banner colour
    std::string_view question_prefix;  // opens every question line
};

void write_banner_page(textio::TextOut& fout, const WizardRecord& record,
                       const PreparedTexts& texts, const BannerPieces& pieces) {
    const Slot top[] = {
        {"rule_lines", pieces.rule_lines},
        {"answer_padding", pieces.answer_padding},
        {"key", pieces.key_colour},
        {"set_name", record.set_name},
    };
    skeleton_rows().write(fout, top);
    for (int i = 1; i <= kQuestionCount; ++i) {
        write_question_pair(fout, pieces.question_prefix, texts.hp_q_a[i], "t2", texts.ans[i]);
    }
    fout.write(kFourBreaks);
    write_credit_block(fout, record, "</A> ]</DIV>\n");
}

}  // namespace

void write_star_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                     const PreparedTexts& texts) {
    const std::string_view font_color = kStarKeys.at(colourway);
    const Slot key[] = {{"key", font_color}, {"font_color", font_color}};
    const std::string rule_lines = star_rule_lines().fill(key);
    const std::string prefix = star_prefix().fill(key);
    write_banner_page(fout, record, texts,
                      {.rule_lines = rule_lines,
                       .answer_padding = "  padding : 10px;\n",
                       .key_colour = font_color,
                       .question_prefix = prefix});
}

void write_rule_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                     const PreparedTexts& texts) {
    const std::string_view key_colour = kRuleKeys.at(colourway);
    const Slot key[] = {{"key", key_colour}};
    const std::string rule_lines = rule_rule_lines().fill(key);
    const std::string prefix = rule_prefix().fill();
    write_banner_page(fout, record, texts,
                      {.rule_lines = rule_lines,
                       .answer_padding = "  padding : 15px;\n",
                       .key_colour = key_colour,
                       .question_prefix = prefix});
}

}  // namespace mirevo::writer
