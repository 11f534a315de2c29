// Template 1: one centred table, the title row naming the provider, then two
// rows per question (number and question, "A" and answer).

#include <array>
#include <string>

#include "writer/colourways.h"
#include "writer/families.h"
#include "writer/rows.h"

namespace mirevo::writer {

namespace {

// What a colourway writes besides its colours (colourways.h).
struct TableExtras {
    // Each field views a string literal in kExtras, so the slots built from them cannot outlive
    // their text. An empty field makes its slot write nothing.
    std::string_view title_end;    // ends `.title{`: Ver1 has a stray CR before the line end
    std::string_view label_width;  // Ver1 only
    std::string_view spacer;       // Ver3 only: three more breaks above the table
    std::string_view link_open;    // after provider_url in the title row
    std::string_view link_close;   // after provider_name
};

// Ver1, Doz2, Ver3. Doz2's provider link keeps Ver1's page colour; Ver3's link
// has no font of its own.
constexpr std::array<TableExtras, 3> kExtras{{
    {.title_end = "\r\n",
     .label_width = "  width : 20px;\n",
     .spacer = "",
     .link_open = R"(" target="_blank"><FONT color="#d8d0b8" size="-2">)",
     .link_close = "</FONT></A></FONT></TD>\n"},
    {.title_end = "\n",
     .label_width = "",
     .spacer = "",
     .link_open = R"(" target="_blank"><FONT color="#d8d0b8" size="-2">)",
     .link_close = "</FONT></A></FONT></TD>\n"},
    {.title_end = "\n",
     .label_width = "",
     .spacer = "<BR>\n<BR>\n<BR>\n",
     .link_open = R"(" target="_blank">)",
     .link_close = "</A></FONT></TD>\n"},
}};

// Rows from the style sheet's comment opener down to the title row. The rows holding only
// $label_width$ or $spacer$ become no line at all when the colourway leaves them empty. Because
// every "\n" passes through the text stream, Ver1's "\r\n" after ".title{" reaches the page as CR
// CR LF, while the others give CR LF. In the title row, link_open begins with the quote that
// closes href. Ver3 thus gives <A href="URL" target="_blank">NAME</A></FONT></TD>, whose last
// </FONT> closes the size="-2" font opened before the provider label.
const RowTable& top_rows() {
    static const RowTable rows{
        "<!--\n",
        "BODY{\n",
        "  background : $page$;\n",
        "  font-family : Verdana;\n",
        "  color : $text$;\n",
        "}\n",
        "TD{\n",
        "  font-size : x-small;\n",
        "}\n",
        ".title{$title_end$",
        "  color : $page$;\n",
        "}\n",
        ".nn{\n",
        "  color : $page$;\n",
        "  width : 20px;\n",
        "  text-align : center;\n",
        "}\n",
        ".t{\n",
        "  background : $page$;\n",
        "}\n",
        ".new{\n",
        "$label_width$",
        "  color : $page$;\n",
        "  text-align : center;\n",
        "  background : $label$;\n",
        "}\n",
        "A{\n",
        "  color : $link$;\n",
        "  text-decoration : none;\n",
        "}\n",
        "A:HOVER{\n",
        "  color : $hover$;\n",
        "  text-decoration : underline;\n",
        "}\n",
        ".s{\n",
        "  color : $question$;\n",
        "}\n",
        "-->\n",
        "</STYLE>\n",
        "</HEAD>\n",
        "<BODY><CENTER><BR>\n",
        "$spacer$",
        R"(<TABLE cellspacing="1" cellpadding="5" bgcolor="$rule$" width="70%">)"
        "\n",
        "  <TBODY>\n",
        "    <TR>\n",
        R"(      <TD class="title" colspan="2">$set_name$<FONT size="-2">　　配布元⇒<A href="$provider_url$$link_open$$provider_name$$link_close$)",
        "    </TR>\n",
    };
    return rows;
}

// Two table rows per question: the number cell beside the question cell, then the "A" label beside
// the answer cell. The question is hp_q, without its lead, because the number cell already shows
// b.
const RowTable& question_rows() {
    static const RowTable rows{
        "    <TR>\n",
        R"(      <TD class="nn" align="right">$b$</TD>)"
        "\n",
        R"(      <TD bgcolor="$font_color$" width="99%" class="s">$hp_q$</TD>)"
        "\n",
        "    </TR>\n",
        "    <TR>\n",
        R"(      <TD class="new">A</TD>)"
        "\n",
        R"(      <TD bgcolor="$font_color$">$ans$</TD>)"
        "\n",
        "    </TR>\n",
    };
    return rows;
}

// Closes the table, adds four breaks and ends the page. It has no slots, so it is written with
// none.
const RowTable& end_rows() {
    static const RowTable rows{
        "  </TBODY>\n", "</TABLE>\n",         "<BR>\n",    "<BR>\n", "<BR>\n",
        "<BR>\n",       "</CENTER></BODY>\n", "</HTML>\n",
    };
    return rows;
}

}  // namespace

// Writes the top rows, then one question_rows block per question, then the end rows, all through
// fout. Both lookups use .at, so a colourway outside kExtras' three entries (0 Ver1, 1 Doz2, 2
// Ver3) throws before any byte is written.
void write_table_page(textio::TextOut& fout, const WizardRecord& record, int colourway,
                      const PreparedTexts& texts) {
    const TableColours& c = kTableColours.at(colourway);
    const TableExtras& extras = kExtras.at(colourway);
    // The question and answer cells take the colourway's page colour as their background.
    const std::string_view font_color = c.page;
    const Slot top[] = {
        {"page", c.page},
        {"text", c.text},
        {"label", c.label},
        {"link", c.link},
        {"hover", c.hover},
        {"question", c.question},
        {"rule", c.rule},
        {"title_end", extras.title_end},
        {"label_width", extras.label_width},
        {"spacer", extras.spacer},
        {"link_open", extras.link_open},
        {"link_close", extras.link_close},
        {"set_name", record.set_name},
        {"provider_url", record.provider_url.view()},
        {"provider_name", record.provider_name.view()},
    };
    top_rows().write(fout, top);

    // Questions run from 1 to kQuestionCount because slot 0 of each PreparedTexts array is unused.
    for (int i = 1; i <= kQuestionCount; ++i) {
        // The slot holds only a view, so the number's string must live until the write returns.
        // The number is unpadded: question 7 shows "7", not "007".
        const std::string b = std::to_string(i);
        const Slot question[] = {
            {"b", b},
            {"font_color", font_color},
            {"hp_q", texts.hp_q[i]},
            {"ans", texts.ans[i]},
        };
        question_rows().write(fout, question);
    }
    end_rows().write(fout);
}

}  // namespace mirevo::writer
