/*
 * Renders the classic Shift-JIS page: the record's questions and answers are prepared with their
 * line breaks as <br>, the head rows are written with the set name, and the design family's writer
 * writes the rest into one buffer reserved up front.
 */
#include "writer/page_render.h"

#include "text/sjis.h"
#include "text/textio.h"
#include "writer/designs.h"
#include "writer/families.h"
#include "writer/rows.h"

namespace mirevo::writer {

namespace {

constexpr std::string_view kBreakTag = "<br>";
constexpr std::size_t kLeadBytes = 4;  // the numbering that opens every question line

// Built once on first use; $set_name$ is the slot filled from the record.
const RowTable& head_rows() {
    static const RowTable rows{
        "<HTML>\n",
        "<HEAD>\n",
        "<TITLE>$set_name$</TITLE>\n",
        R"(<STYLE type="text/css">)"
        "\n",
    };
    return rows;
}

// Room for the fixed rows of the longest design (the table family) besides
// the inserted texts, so that rendering allocates once.
constexpr std::size_t kFixedPageBytes = 40 * 1024;

std::size_t inserted_bytes(const WizardRecord& record, const PreparedTexts& texts) {
    // An estimate for the reserve only: the set name is counted twice, each prepared text once.
    std::size_t total = 2 * record.set_name.size() + record.provider_name.view().size() +
                        record.provider_url.view().size();
    for (int i = 1; i <= kQuestionCount; ++i) {
        total += texts.hp_q[i].size() + texts.hp_q_a[i].size() + texts.ans[i].size();
    }
    return total;
}

// Both default to true, so prepare_texts fills every array.
struct Needed {
    bool hp_q = true;    // the table family
    bool hp_q_a = true;  // the other families
};

// Each family reads only one of the two question arrays, so a page prepares
// only that one; the passes keep their order.
PreparedTexts prepare(const WizardRecord& record, Needed needed) {
    PreparedTexts texts;
    // The flag sits in the loop condition, so an unneeded array is left empty without a pass.
    for (int i = 1; needed.hp_q && i <= kQuestionCount; ++i) {
        // hp_q drops the question's four-byte lead; hp_q_a keeps it.
        texts.hp_q[i] = sjis::replace_all(question_without_lead(record.questions[i].view()),
                                          sjis::kLineBreakEscape, kBreakTag);
    }
    for (int i = 1; needed.hp_q_a && i <= kQuestionCount; ++i) {
        texts.hp_q_a[i] =
            sjis::replace_all(record.questions[i].view(), sjis::kLineBreakEscape, kBreakTag);
    }
    for (int i = 1; i <= kQuestionCount; ++i) {
        // Answers break on CR LF, questions on the set file's escape.
        texts.ans[i] = sjis::replace_all(record.answers[i].view(), "\r\n", kBreakTag);
    }
    return texts;
}

}  // namespace

std::string_view question_without_lead(std::string_view question_sjis) {
    // Signed arithmetic gives sjis::right the size less four: "001.Q" (5 bytes) asks for 1.
    const long rest = static_cast<long>(question_sjis.size()) - static_cast<long>(kLeadBytes);
    return sjis::right(question_sjis, rest);
}

PreparedTexts prepare_texts(const WizardRecord& record) {
    return prepare(record, {});
}

std::string render_page(const WizardRecord& record) {
    const Design* design = find_design(record.design.view());
    // An unknown design counts as not table, so the other families' question array is prepared.
    const bool table = design != nullptr && design->family == Family::table;
    const PreparedTexts texts = prepare(record, {.hp_q = table, .hp_q_a = !table});
    textio::TextOut fout;
    fout.reserve(kFixedPageBytes + inserted_bytes(record, texts));

    const Slot head[] = {{"set_name", record.set_name}};
    head_rows().write(fout, head);

    // With no design, only the head rows are returned.
    if (design == nullptr) return fout.take();
    switch (design->family) {
        case Family::table:
            write_table_page(fout, record, design->colourway, texts);
            break;
        case Family::framed:
            write_framed_page(fout, record, design->colourway, texts);
            break;
        case Family::star:
            write_star_page(fout, record, design->colourway, texts);
            break;
        case Family::rule:
            write_rule_page(fout, record, design->colourway, texts);
            break;
    }
    return fout.take();
}

}  // namespace mirevo::writer
