/*
 * Cuts each row table once, when it is first used, into literal Shift-JIS text and slot keys, then
 * writes or joins those pieces with the caller's slot values. The constructor does all the
 * scanning. expand walks the segments and looks each key up among the given slots. write and fill
 * differ only in where expand's pieces go: to the page's text stream or into a string. The two
 * tables that several families share are function-local statics, so each is converted once.
 */
#include "writer/rows.h"

#include <algorithm>
#include <stdexcept>

#include "text/encoding.h"

namespace mirevo::writer {

RowTable::RowTable(std::initializer_list<std::string_view> utf8_rows) {
    // An empty literal is dropped, and a literal that follows another literal is appended to it.
    // So two slots never have an empty segment between them, and "</DIV>\n" from one row joins
    // "<DIV class=\"" from the next into one segment.
    const auto add_literal = [this](std::string_view text) {
        if (text.empty()) return;
        if (segments_.empty() || segments_.back().is_slot) segments_.push_back({{}, false});
        segments_.back().text += text;
    };
    for (std::string_view utf8_row : utf8_rows) {
        const std::string row = encoding::to_sjis(utf8_row);
        std::size_t start = 0;
        // Example: "$prefix$$hp_q_a$</DIV>\n" gives slot "prefix" (dollars at 0 and 7), then slot
        // "hp_q_a" (key at 9 to 14, closing dollar at 15). When no dollar is left after 16, the
        // literal "</DIV>\n" follows.
        for (std::size_t open = row.find('$'); open != std::string::npos;
             open = row.find('$', start)) {
            const std::size_t close = row.find('$', open + 1);
            // A dollar without a partner ends the scan, and that dollar stays in the row's
            // trailing literal text.
            if (close == std::string::npos) break;
            add_literal(std::string_view(row).substr(start, open - start));
            segments_.push_back({row.substr(open + 1, close - open - 1), true});
            start = close + 1;
        }
        add_literal(std::string_view(row).substr(start));
    }
}

template <typename Sink>
void RowTable::expand(std::span<const Slot> slots, Sink&& sink) const {
    for (const Segment& segment : segments_) {
        if (!segment.is_slot) {
            sink(segment.text);
            continue;
        }
        const std::string_view key = segment.text;
        // The search is linear and the first slot with the key wins. Its value is passed on as
        // given, so a dollar inside an answer is never treated as a key.
        const auto slot = std::find_if(slots.begin(), slots.end(), [key](const Slot& candidate) {
            return candidate.key == key;
        });
        // The row tables are fixed, so a key without a value is a fault in them.
        if (slot == slots.end()) {
            throw std::logic_error("page row without a value for $" + segment.text + "$");
        }
        sink(slot->value);
    }
}

void RowTable::write(textio::TextOut& fout, std::span<const Slot> slots) const {
    expand(slots, [&fout](std::string_view text) { fout.write(text); });
}

std::string RowTable::fill(std::span<const Slot> slots) const {
    std::string filled;
    expand(slots, [&filled](std::string_view text) { filled += text; });
    return filled;
}

namespace {

const RowTable& pair_rows() {
    static const RowTable rows{
        "$prefix$$hp_q_a$</DIV>\n",
        R"(<DIV class="$answer_class$">$ans$</DIV>)"
        "\n",
    };
    return rows;
}

const RowTable& credit_rows() {
    // The first row ends at the closing slot with no line end, so the literal "<BR><BR>\n" follows
    // the closing text on the same page line.
    static const RowTable rows{
        R"(<DIV align="right">[ 提供 : <A href="$provider_url$">$provider_name$$closing$)",
        "<BR><BR>\n",
        "</CENTER>\n",
        "</BODY>\n",
        "</HTML>\n",
    };
    return rows;
}

}  // namespace

void write_question_pair(textio::TextOut& fout, std::string_view prefix, std::string_view question,
                         std::string_view answer_class, std::string_view answer) {
    const Slot slots[] = {
        {"prefix", prefix},
        {"hp_q_a", question},
        {"answer_class", answer_class},
        {"ans", answer},
    };
    pair_rows().write(fout, slots);
}

void write_credit_block(textio::TextOut& fout, const WizardRecord& record,
                        std::string_view closing) {
    const Slot slots[] = {
        {"provider_url", record.provider_url.view()},
        {"provider_name", record.provider_name.view()},
        {"closing", closing},
    };
    credit_rows().write(fout, slots);
}

}  // namespace mirevo::writer
