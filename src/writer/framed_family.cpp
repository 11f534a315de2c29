// Template 2: every question in a bar of the key colour with double rules at
// its sides, its answer in a dotted box below; the last box closes the column.

#include <string>

#include "writer/colourways.h"
#include "writer/families.h"
#include "writer/rows.h"

namespace mirevo::writer {

namespace {

const RowTable& top_rows() {
    static const RowTable rows{
        "<!--\n",
        "BODY{\n",
        "  font-size : x-small;\n",
        "  color : $text$;\n",
        "$background$",
        "}\n",
        "A{\n",
        "  color : $key$;\n",
        "}\n",
        ".t1{\n",
        "  border-left : double $key$;\n",
        "  border-right : double $key$;\n",
        "  width : 500px;\n",
        "  padding : 5px;\n",
        "  color : $bar_text$;\n",
        "  text-align : left;\n",
        "  background :$key$;\n",
        "}\n",
        ".t2{\n",
        "  width : 500px;\n",
        "  padding : 15px;\n",
        "  text-align : left;\n",
        "  border-left : 2px dotted silver;\n",
        "  border-right : 2px dotted silver;\n",
        "}\n",
        ".t3{\n",
        "  width : 500px;\n",
        "  padding : 13 15 13 15px;\n",
        "  text-align : left;\n",
        "  border : 2px dotted silver;\n",
        "  border-top : none;\n",
        "}\n",
        "-->\n",
        "</STYLE>\n",
        "</HEAD>\n",
        "<BODY>\n",
        "<CENTER><BR>\n",
        "<BR><BR>\n",
        "<B>$set_name$</B><BR>\n",
        "<BR>\n",
        "<BR>\n",
    };
    return rows;
}

constexpr std::string_view kQuestionPrefix = R"(<DIV class="t1">)";

}  // namespace

void write_framed_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                       const PreparedTexts& texts) {
    const FramedColours& c = kFramedColours.at(colourway);
    // Green writes no background row at all.
    const std::string background =
        c.background.empty() ? "" : "  background-color : " + std::string(c.background) + ";\n";
    const Slot top[] = {
        {"key", c.key},
        {"background", background},
        {"text", kFramedText},
        {"bar_text", kFramedBarText},
        {"set_name", record.set_name},
    };
    top_rows().write(fout, top);

    // The last answer box takes t3, which closes the column at the bottom.
    for (int i = 1; i <= kQuestionCount; ++i) {
        write_question_pair(fout, kQuestionPrefix, texts.hp_q_a[i],
                            i < kQuestionCount ? "t2" : "t3", texts.ans[i]);
    }
    fout.write(kFourBreaks);
    write_credit_block(fout, record, "</A> ]</DIV><BR>\n");
}

}  // namespace mirevo::writer
