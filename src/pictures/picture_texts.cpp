#include "pictures/picture_texts.h"

#include <array>
#include <string>
#include <string_view>

#include "html/sanitizer.h"
#include "text/encoding.h"
#include "text/sjis.h"
#include "writer/page_render.h"

namespace mirevo::pictures {

namespace {

// The set file's lines reach the record with their line ends.
std::string_view without_line_end(std::string_view sjis) {
    while (!sjis.empty() && (sjis.back() == '\n' || sjis.back() == '\r')) sjis.remove_suffix(1);
    return sjis;
}

// Blank lines and spaces around a text would only take room on the picture;
// leading spaces on the first line are kept, as an indent someone typed.
QString trimmed_lines(const std::string& utf8) {
    QString text = QString::fromStdString(utf8);
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) --end;
    qsizetype start = 0;
    while (start < end && text[start] == QLatin1Char('\n')) ++start;
    return text.mid(start, end - start);
}

QString one_line(const std::string& utf8) {
    return QString::fromStdString(utf8).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

QString question_text(std::string_view sjis, bool drop_lead) {
    std::string_view question = without_line_end(sjis);
    if (drop_lead) question = writer::question_without_lead(question);
    const std::string broken = sjis::replace_all(question, sjis::kLineBreakEscape, "\n");
    return trimmed_lines(html::to_text(encoding::to_utf8(broken)));
}

// Each question once, the first time it is named.
std::vector<int> chosen(const std::vector<int>& questions) {
    std::vector<int> out;
    std::array<bool, kQuestionCount + 1> taken{};
    for (int q : questions) {
        if (q < 1 || q > kQuestionCount || taken[q]) continue;
        taken[q] = true;
        out.push_back(q);
    }
    if (questions.empty()) {
        for (int q = 1; q <= kQuestionCount; ++q) out.push_back(q);
    }
    return out;
}

}  // namespace

SetText set_text(const WizardRecord& record, const std::vector<int>& questions, bool drop_lead) {
    SetText out;
    out.title = one_line(html::to_text(encoding::to_utf8(record.set_name)));
    out.provider =
        one_line(html::to_text(encoding::to_utf8(without_line_end(record.provider_name.view()))));
    // As on the page, only a web address is shown; a name-less provider is named by it.
    const QString address = QString::fromStdString(
        html::http_address(encoding::to_utf8(without_line_end(record.provider_url.view()))));
    if (out.provider.isEmpty()) {
        out.provider = address;
    } else {
        out.address = address;
    }
    for (int q : chosen(questions)) {
        out.items.push_back(
            {q, question_text(record.questions[q].view(), drop_lead),
             trimmed_lines(html::to_text(encoding::to_utf8(record.answers[q].view())))});
    }
    return out;
}

}  // namespace mirevo::pictures
