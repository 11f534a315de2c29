/*
 * Converts answers between the typed form (UTF-8, "\n" line breaks) and the record's form
 * (Shift-JIS, CR LF) with the encoding helpers, and cuts typed text to a byte budget only between
 * whole on-screen characters. Decoded references to characters Shift-JIS cannot hold are turned
 * back into those characters. Beside each answer's bytes the record may keep the typed text, but
 * only while storing that text gives exactly those bytes. The bytes are written first and the
 * typed text is checked against them, so set_answer must store before keep_typed compares.
 */
#include "record/answer_form.h"

#include <optional>

#include "text/converter.h"
#include "text/encoding.h"
#include "text/kept_bytes.h"
#include "text/sjis.h"

namespace mirevo {
namespace {

// Cuts at the first NUL, then adds CR before every LF that lacks one: "a\nb\r\nc" becomes
// "a\r\nb\r\nc", and a lone CR stays. The reserve of an eighth more is only a size hint.
std::string with_crlf(std::string_view typed) {
    typed = typed.substr(0, typed.find('\0'));
    std::string out;
    out.reserve(typed.size() + typed.size() / 8);
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == '\n' && (i == 0 || typed[i - 1] != '\r')) out += '\r';
        out += typed[i];
    }
    return out;
}

bool in(char32_t c, char32_t first, char32_t last) {
    return c >= first && c <= last;
}

// A character that belongs to the one before it on screen.
bool extends(char32_t c) {
    // These ranges count as joining the previous character: combining marks, variation selectors,
    // emoji modifiers, tag characters, and the zero-width joiner and non-joiner.
    return in(c, 0x0300, 0x036F) || in(c, 0x1AB0, 0x1AFF) || in(c, 0x1DC0, 0x1DFF) ||
           in(c, 0x20D0, 0x20FF) || in(c, 0xFE20, 0xFE2F) || in(c, 0x3099, 0x309A) ||
           in(c, 0xFE00, 0xFE0F) || in(c, 0xE0100, 0xE01EF) || in(c, 0x1F3FB, 0x1F3FF) ||
           in(c, 0xE0020, 0xE007F) || c == 0x200C || c == 0x200D;
}

bool is_flag_letter(char32_t c) {
    return in(c, 0x1F1E6, 0x1F1FF);
}

struct Character {
    char32_t code_point;
    std::size_t length;  // bytes; a malformed byte counts as one
};

Character next_character(std::string_view text) {
    const std::optional<encoding::Decoded> decoded = encoding::decode_utf8(text);
    // A malformed byte becomes U+FFFD of length one, so each scan still moves forward.
    if (!decoded) return {0xFFFD, 1};
    return {decoded->code_point, decoded->length};
}

// Length in bytes of the character as seen on screen that starts `text`.
std::size_t cluster_length(std::string_view text) {
    // CR LF is one unit. Characters are added while they extend the last one, follow a joiner, or
    // are the second flag letter. After a pair, flag_open closes, so three flag letters give
    // clusters of 8 and then 4 bytes.
    if (text.starts_with("\r\n")) return 2;
    Character first = next_character(text);
    std::size_t length = first.length;
    bool flag_open = is_flag_letter(first.code_point);
    char32_t previous = first.code_point;
    while (length < text.size()) {
        const Character next = next_character(text.substr(length));
        const bool joins = extends(next.code_point) || previous == 0x200D ||
                           (flag_open && is_flag_letter(next.code_point));
        if (!joins) break;
        if (is_flag_letter(next.code_point)) flag_open = false;
        previous = next.code_point;
        length += next.length;
    }
    return length;
}

std::optional<char32_t> referenced(std::string_view digits) {
    // At most seven digits keeps the value far below the uint32 limit. Zero, values above U+10FFFF
    // and surrogates are refused.
    if (digits.empty() || digits.size() > 7) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + std::uint32_t(c - '0');
    }
    if (value == 0 || value > 0x10FFFF || in(value, 0xD800, 0xDFFF)) return std::nullopt;
    return char32_t(value);
}

std::string utf8_of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

std::string answer_to_record(std::string_view typed, std::size_t max_bytes) {
    return encoding::to_sjis_within(with_crlf(typed), max_bytes).sjis;
}

std::size_t answer_record_size(std::string_view typed) {
    return encoding::to_sjis(with_crlf(typed)).size();
}

// Each cluster's record size is added on its own. With max_bytes 3, "aあい" keeps "aあ" (1 + 2
// bytes), because adding "い" would reach 5. A "\n" counts as two bytes, since it becomes CR LF.
std::string fit_answer(std::string_view typed, std::size_t max_bytes) {
    const std::string_view text = typed.substr(0, typed.find('\0'));
    std::size_t kept = 0;
    std::size_t used = 0;
    while (kept < text.size()) {
        const std::size_t length = cluster_length(text.substr(kept));
        used += answer_record_size(text.substr(kept, length));
        if (used > max_bytes) break;
        kept += length;
    }
    return std::string(text.substr(0, kept));
}

namespace {

// Decimal references that stand for a character Shift-JIS cannot hold, as
// that character.
std::string references_as_characters(const std::string& text) {
    std::string shown;
    std::size_t done = 0;
    // A "&#" without a later ';' ends the scan. An unparsable reference is left as it stands, and
    // the search goes on just past its "&#".
    for (std::size_t start = text.find("&#"); start != std::string::npos;
         start = text.find("&#", start + 2)) {
        const std::size_t end = text.find(';', start + 2);
        if (end == std::string::npos) break;
        const std::optional<char32_t> code_point =
            referenced(std::string_view(text).substr(start + 2, end - start - 2));
        if (!code_point) continue;
        const std::string character = utf8_of(*code_point);
        // Only a reference that storing the character writes again stands for it.
        if (encoding::to_sjis(character) != std::string_view(text).substr(start, end + 1 - start))
            continue;
        shown.append(text, done, start - done);
        shown += character;
        done = end + 1;
    }
    shown.append(text, done);
    return shown;
}

bool valid_utf8(std::string_view text) {
    while (!text.empty()) {
        const std::optional<encoding::Decoded> decoded = encoding::decode_utf8(text);
        if (!decoded) return false;
        text.remove_prefix(decoded->length);
    }
    return true;
}

// The record's bytes for a typed text, uncut.
std::string record_form(std::string_view typed) {
    return encoding::to_sjis(with_crlf(typed));
}

// Answers run from slot 1 to kQuestionCount; slot 0 is never touched.
bool in_range(int slot) {
    return slot >= 1 && slot <= kQuestionCount;
}

}  // namespace

// CR LF becomes "\n" on the Shift-JIS bytes before they are decoded, then references are turned
// back into characters.
std::string answer_from_record(std::string_view stored) {
    return references_as_characters(encoding::to_utf8(sjis::replace_all(stored, "\r\n", "\n")));
}

std::string answer_from_record_keeping_bytes(std::string_view stored) {
    return references_as_characters(
        encoding::to_utf8_keeping_bytes(sjis::replace_all(stored, "\r\n", "\n")));
}

std::string answer_to_record_keeping_bytes(std::string_view typed) {
    return encoding::to_sjis_keeping_bytes(with_crlf(typed));
}

// The bytes are stored first, because keep_typed decides by comparing against them.
void set_answer(WizardRecord& record, int slot, std::string_view typed, std::size_t max_bytes) {
    if (!in_range(slot)) return;
    record.answers[slot].assign(answer_to_record(typed, max_bytes), kAnswerLimit);
    keep_typed(record, slot, typed);
}

void keep_typed(WizardRecord& record, int slot, std::string_view typed) {
    if (!in_range(slot)) return;
    std::string& kept = record.typed_answers[slot];
    // Cleared first, so typed text from an earlier answer never outlives the new bytes.
    kept.clear();
    const std::string_view stored = record.answers[slot].view();
    // Only text that can travel as UTF-8 (in a page's record, a draft) is kept.
    if (!valid_utf8(typed) || typed.find('\0') != std::string_view::npos) return;
    // A typed text cut by max_bytes no longer stores as these bytes, so nothing is kept for it.
    if (record_form(typed) != stored) return;
    if (answer_from_record(stored) != typed) kept = typed;
}

std::optional<std::string_view> kept_typed(const WizardRecord& record, int slot) {
    if (!in_range(slot)) return std::nullopt;
    const std::string& kept = record.typed_answers[slot];
    // Checked again on each read, since the bytes may have been set since the text was kept.
    if (kept.empty() || record_form(kept) != record.answers[slot].view()) {
        return std::nullopt;
    }
    return kept;
}

std::string typed_answer(const WizardRecord& record, int slot) {
    if (!in_range(slot)) return {};
    if (const auto kept = kept_typed(record, slot)) return std::string(*kept);
    return answer_from_record(record.answers[slot].view());
}

std::string answer_utf8(const WizardRecord& record, int slot) {
    if (!in_range(slot)) return {};
    if (const auto kept = kept_typed(record, slot)) return with_crlf(*kept);
    // Without kept text, the bytes are decoded as they are: CR LF and references stay unchanged.
    return encoding::to_utf8(record.answers[slot].view());
}

void clear_answers(WizardRecord& record) {
    for (int slot = 1; slot <= kQuestionCount; ++slot) {
        record.answers[slot].clear();
        record.typed_answers[slot].clear();
    }
}

}  // namespace mirevo
