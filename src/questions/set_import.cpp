#include "questions/set_import.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "places/places.h"
#include "questions/set_file.h"
#include "record/wizard_record.h"
#include "text/encoding.h"
#include "text/sjis.h"

namespace mirevo::questions {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
constexpr std::size_t kSetLines = 2 + kQuestionCount;

// Length of the well-formed UTF-8 character at the start of `text` (no
// overlong forms, no surrogates, nothing above U+10FFFF); 0 when there is none.
std::size_t utf8_length(std::string_view text) {
    if (text.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(0);
    if (first < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) low = 0xA0;
        if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

bool is_utf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = utf8_length(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

char32_t code_point(std::string_view character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
    if (character.size() == 1) return byte(0);
    char32_t cp = byte(0) & (0x7F >> character.size());
    for (std::size_t i = 1; i < character.size(); ++i) cp = (cp << 6) | (byte(i) & 0x3F);
    return cp;
}

std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos;
         at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

// Refusals name the list's line.
struct Refusal {
    ImportReason reason;
    std::string message;
};

[[noreturn]] void refuse(std::size_t line, const std::string& what) {
    throw Refusal{ImportReason::bad_line, "line " + std::to_string(line) + ": " + what};
}

// The list's lines without their line ends. A CR counts only before an LF.
std::vector<std::string_view> split_lines(std::string_view list) {
    std::vector<std::string_view> lines;
    while (!list.empty()) {
        const std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    return lines;
}

// Bytes the reader takes for something else than text.
void check_bytes(std::string_view line, std::size_t number) {
    if (line.find('\0') != std::string_view::npos) refuse(number, "it holds a NUL byte");
    if (line.find('\r') != std::string_view::npos) {
        refuse(number, "it holds a CR that ends no line (lines end in LF or CR LF)");
    }
    if (line.find('\x1A') != std::string_view::npos) {
        refuse(number, "it holds the byte 0x1A, which ends a set file for the reader");
    }
}

bool is_blank(std::string_view utf8) {
    while (!utf8.empty()) {
        if (utf8.front() == ' ' || utf8.front() == '\t') {
            utf8.remove_prefix(1);
        } else if (utf8.starts_with("\u3000")) {  // the ideographic space
            utf8.remove_prefix(3);
        } else {
            return false;
        }
    }
    return true;
}

// `utf8` as plain Shift-JIS: a character that has no Shift-JIS form is
// refused, not written as a character reference.
std::string plain_sjis(std::string_view utf8, std::size_t number) {
    std::string sjis = encoding::to_sjis(utf8);
    // Each character the conversion could not hold left one reference more.
    if (count(sjis, "&#") == count(utf8, "&#")) return sjis;
    for (std::string_view rest = utf8; !rest.empty();) {
        const std::string_view character = rest.substr(0, utf8_length(rest));
        rest.remove_prefix(character.size());
        if (character.size() > 1 && encoding::to_sjis(character).starts_with("&#")) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X",
                          static_cast<unsigned>(code_point(character)));
            refuse(number, "\"" + std::string(character) + "\" (" + code +
                               ") has no Shift-JIS form, and a set file is plain Shift-JIS");
        }
    }
    return sjis;  // not reached: a reference stems from a character found above
}

// The length of the break tag <br>, <br/> or <br /> (any case) at the start of
// `text`; 0 when none stands there.
std::size_t break_tag_length(std::string_view text) {
    for (const std::string_view tag : {"<br>", "<br/>", "<br />"}) {
        if (text.size() < tag.size()) continue;
        bool same = true;
        for (std::size_t i = 0; same && i < tag.size(); ++i) {
            const char c = text[i];
            same = (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) == tag[i];
        }
        if (same) return tag.size();
    }
    return 0;
}

std::string breaks_as_escapes(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        if (const std::size_t tag = break_tag_length(utf8); tag > 0) {
            out += sjis::kLineBreakEscape;
            utf8.remove_prefix(tag);
        } else {
            out += utf8.front();
            utf8.remove_prefix(1);
        }
    }
    return out;
}

bool has_lead(std::string_view text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return text.size() >= 4 && digit(text[0]) && digit(text[1]) && digit(text[2]) && text[3] == '.';
}

std::string with_lead(std::string_view utf8, int question, std::size_t number) {
    char lead[16];
    std::snprintf(lead, sizeof lead, "%03d.", question);
    if (!has_lead(utf8)) return lead + std::string(utf8);
    if (utf8.substr(0, 4) != lead) {
        refuse(number, "it starts with the lead " + std::string(utf8.substr(0, 4)) +
                           " but holds question " + std::to_string(question) + " (" + lead + ")");
    }
    return std::string(utf8);
}

std::string bytes_text(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

// Text in UTF-16 or UTF-32 (as some editors save "Unicode"), known by its
// byte-order mark or else by its NUL bytes: in UTF-32 every unit is a code
// point, and in UTF-16 the line ends are LF units, at least half of the
// list's LF bytes (the others are parts of characters such as 上, U+4E0A).
// Text in UTF-8 or Shift-JIS has no NUL byte but by mistake.
std::string_view wide_encoding(std::string_view list) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(list[i]); };
    if (list.starts_with(std::string_view("\xFF\xFE\0\0", 4)) ||
        list.starts_with(std::string_view("\0\0\xFE\xFF", 4))) {
        return "UTF-32";
    }
    if (list.starts_with("\xFF\xFE") || list.starts_with("\xFE\xFF")) return "UTF-16";
    if (list.find('\0') == std::string_view::npos) return {};

    if (list.size() % 4 == 0) {
        bool little = true, big = true;
        for (std::size_t i = 0; i < list.size(); i += 4) {
            const auto unit = [&](int b0, int b1, int b2, int b3) {
                return char32_t(byte(i + b0)) << 24 | char32_t(byte(i + b1)) << 16 |
                       char32_t(byte(i + b2)) << 8 | char32_t(byte(i + b3));
            };
            const auto valid = [](char32_t c) {
                return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
            };
            little = little && valid(unit(3, 2, 1, 0));
            big = big && valid(unit(0, 1, 2, 3));
        }
        if (little || big) return "UTF-32";
    }

    std::size_t lf_bytes = 0, little_lf = 0, big_lf = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (byte(i) != '\n') continue;
        ++lf_bytes;
        if (i % 2 == 0 && i + 1 < list.size() && byte(i + 1) == 0) ++little_lf;
        if (i % 2 == 1 && byte(i - 1) == 0) ++big_lf;
    }
    const std::size_t lf_units = std::max(little_lf, big_lf);
    if (lf_units > 0 && 2 * lf_units >= lf_bytes) return "UTF-16";
    return {};
}

bool is_ascii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Shift-JIS has no replacement character: one after decoding is a byte that did not decode.
bool decodes_as_sjis(std::string_view line, std::string& utf8) {
    utf8 = encoding::to_utf8(line);
    return utf8.find(kReplacementUtf8) == std::string::npos;
}

std::string lines_text(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " other line" : " other lines");
}

// Which encoding the list is in. A list may mix them when lines were copied
// from several places: the lines that are not plain ASCII vote, a tie going to
// the first, so that the line named is one of the few that differ.
struct ListEncoding {
    bool utf8 = true;
    bool marked = false;          // by a UTF-8 byte-order mark, which outvotes the lines
    std::size_t utf8_lines = 0;   // not plain ASCII, valid UTF-8
    std::size_t other_lines = 0;  // not valid UTF-8
};

ListEncoding list_encoding(const std::vector<std::string_view>& lines, bool marked) {
    ListEncoding found{.marked = marked};
    bool first_utf8 = true;
    for (const std::string_view line : lines) {
        if (is_ascii(line)) continue;
        const bool utf8 = is_utf8(line);
        if (found.utf8_lines + found.other_lines == 0) first_utf8 = utf8;
        ++(utf8 ? found.utf8_lines : found.other_lines);
    }
    found.utf8 = marked || found.utf8_lines > found.other_lines ||
                 (found.utf8_lines == found.other_lines && first_utf8);
    return found;
}

// `line` in UTF-8, refused when it is not in the list's encoding. The message
// says what the rest of the list is in, so the user knows how to save it.
std::string decoded(std::string_view line, std::size_t number, const ListEncoding& list) {
    std::string utf8;
    if (list.utf8) {
        if (is_utf8(line)) return std::string(line);
        const std::size_t others = list.other_lines - 1;  // the first is refused
        refuse(number, std::string("it is not UTF-8") +
                           (decodes_as_sjis(line, utf8) ? " (it looks like Shift-JIS)" : "") +
                           (others > 0 ? ", nor are " + lines_text(others) : "") +
                           (list.marked ? ", while the list opens with a UTF-8 byte-order mark"
                                        : ", while the rest of the list is UTF-8") +
                           ": save the whole list as UTF-8");
    }
    if (!is_ascii(line) && is_utf8(line)) {
        const std::size_t others = list.utf8_lines - 1;
        refuse(number, "it is UTF-8" + (others > 0 ? ", as are " + lines_text(others) : "") +
                           ", while the rest of the list is Shift-JIS: save the whole list in "
                           "one encoding");
    }
    if (!decodes_as_sjis(line, utf8)) {
        refuse(number,
               std::string("it holds bytes that are neither UTF-8 nor Shift-JIS") +
                   (list.other_lines > 1 ? ", while the rest of the list is Shift-JIS" : ""));
    }
    return utf8;
}

std::string import_lines(std::string_view list) {
    if (const std::string_view wide = wide_encoding(list); !wide.empty()) {
        throw Refusal{ImportReason::wide_encoding,
                      "this looks like " + std::string(wide) + ": save it as UTF-8"};
    }
    const bool marked = list.starts_with(kByteOrderMark);
    if (marked) list.remove_prefix(kByteOrderMark.size());
    const std::vector<std::string_view> raw = split_lines(list);
    const ListEncoding found = list_encoding(raw, marked);

    std::vector<std::string> lines;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        check_bytes(raw[i], i + 1);
        lines.push_back(decoded(raw[i], i + 1, found));
    }
    while (!lines.empty() && is_blank(lines.back())) lines.pop_back();
    if (lines.empty()) throw Refusal{ImportReason::empty, "the list is empty"};

    std::string file;
    file.reserve(list.size() + kSetLines * 6);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t number = i + 1;
        std::string sjis;
        if (i < 2) {
            sjis = plain_sjis(lines[i], number);
            if (sjis.size() > kImportedHeadBytes) {
                refuse(number, std::string(i == 0 ? "the provider's name" : "the address") +
                                   " is " + bytes_text(sjis.size()) + " in Shift-JIS; at most " +
                                   std::to_string(kImportedHeadBytes) + " are kept");
            }
        } else {
            const int question = static_cast<int>(i) - 1;
            if (question > kQuestionCount) {
                refuse(number, "a set has exactly 100 questions, and this is question " +
                                   std::to_string(question) +
                                   " (empty lines are left out only at the end)");
            }
            if (is_blank(lines[i])) {
                refuse(number, "question " + std::to_string(question) +
                                   " is empty (empty lines are left out only at the end)");
            }
            sjis = plain_sjis(breaks_as_escapes(with_lead(lines[i], question, number)), number);
            if (sjis.size() > kImportedQuestionBytes) {
                refuse(number, "question " + std::to_string(question) + " is " +
                                   bytes_text(sjis.size()) +
                                   " in Shift-JIS, its lead and line breaks included; at most " +
                                   std::to_string(kImportedQuestionBytes) + " are kept");
            }
        }
        file += sjis;
        file += "\r\n";
    }
    if (lines.size() < kSetLines) {
        const std::size_t questions = lines.size() < 2 ? 0 : lines.size() - 2;
        refuse(lines.size(), "the list ends with " + std::to_string(questions) +
                                 (questions == 1 ? " question" : " questions") +
                                 "; a set has exactly 100");
    }
    return file;
}

}  // namespace

ImportResult import_set(std::string_view list) {
    try {
        return import_lines(list);
    } catch (const Refusal& refusal) {
        return fail(refusal.reason, 0, refusal.message);
    }
}

}  // namespace mirevo::questions
