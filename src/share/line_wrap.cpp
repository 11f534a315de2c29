#include "share/line_wrap.h"

#include <algorithm>
#include <array>

namespace mirevo::share {

namespace {

// Where a line may not start: closing brackets, punctuation, small kana and
// the prolonged sound mark, in their full- and half-width forms.
constexpr std::u32string_view kNoStart =
    U"、。，．・：；？！ー」』）］｝〕〉》】〙〗〟’”ゝゞヽヾ々〻‐゠–〜～"
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"｡｣､･ｰｧｨｩｪｫｬｭｮｯﾞﾟ"
    U"),.:;?!]}";
// Where a line may not end: opening brackets.
constexpr std::u32string_view kNoEnd = U"「『（［｛〔〈《【〘〖〝‘“｢([{";

struct Decoded {
    char32_t code = 0;
    std::size_t size = 1;
};

// One character of UTF-8; a stray byte stands for itself.
Decoded decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    const std::size_t size = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
    if (size == 1 || at + size > text.size()) return {lead, 1};
    char32_t code = lead & (0x3F >> (size - 1));
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {lead, 1};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    return {code, size};
}

bool is_space(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Marks that belong to the character before them: combining marks, variation
// selectors, skin tones, the joiner of emoji sequences.
bool extends(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x200C || c == 0x200D ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0x3099 && c <= 0x309A) || (c >= 0xE0020 && c <= 0xE007F) ||
           (c >= 0xE0100 && c <= 0xE01EF);
}

// Scripts written without spaces between words: a line may break between any
// two of their characters (kana, kanji, full-width forms, emoji).
bool breaks_anywhere(char32_t c) {
    return c >= 0x2E80 && !extends(c);
}

bool in(std::u32string_view set, char32_t c) {
    return set.find(c) != std::u32string_view::npos;
}

// A piece no line breaks inside: a character of a script written without
// spaces, a Latin word, or a run of spaces.
struct Atom {
    std::size_t begin = 0;
    std::size_t end = 0;
    char32_t first = 0;
    char32_t last = 0;
    bool space = false;
    bool anywhere = false;  // of a script that breaks anywhere
    bool break_before = false;
    double width = 0;
    bool own_line = false;  // the first piece of a word longer than a line
};

// The characters of `line`, each with the marks that belong to it.
struct Cluster {
    std::size_t begin, end;
    char32_t code;
};

std::vector<Cluster> clusters_of(std::string_view text, std::size_t begin, std::size_t end) {
    std::vector<Cluster> out;
    bool joined = false;
    for (std::size_t at = begin; at < end;) {
        const Decoded d = decode(text, at);
        if (!out.empty() && (extends(d.code) || joined)) {
            out.back().end = at + d.size;
        } else {
            out.push_back({at, at + d.size, d.code});
        }
        joined = d.code == 0x200D;
        at += d.size;
    }
    return out;
}

bool may_break_between(const Atom& before, const Atom& after) {
    if (after.space) return false;  // spaces stay at the end of the line
    if (in(kNoStart, after.first) || in(kNoEnd, before.last)) return false;
    return before.space || before.anywhere || after.anywhere;
}

std::vector<Atom> atoms_of(std::string_view text, std::size_t begin, std::size_t end) {
    std::vector<Atom> atoms;
    for (const Cluster& c : clusters_of(text, begin, end)) {
        const bool space = is_space(c.code);
        const bool anywhere = breaks_anywhere(c.code);
        if (!atoms.empty() && !anywhere && !atoms.back().anywhere && atoms.back().space == space) {
            atoms.back().end = c.end;
            atoms.back().last = c.code;
            continue;
        }
        atoms.push_back({c.begin, c.end, c.code, c.code, space, anywhere, false, 0});
    }
    for (std::size_t i = 1; i < atoms.size(); ++i) {
        atoms[i].break_before = may_break_between(atoms[i - 1], atoms[i]);
    }
    return atoms;
}

// A word wider than a line is broken into its characters, between any two of which a line may
// then break.
std::vector<Atom> split_wide(std::string_view text, std::vector<Atom> atoms, double width,
                             const Advance& advance) {
    std::vector<Atom> out;
    out.reserve(atoms.size());
    for (Atom& atom : atoms) {
        atom.width = advance(text.substr(atom.begin, atom.end - atom.begin));
        if (atom.space || atom.width <= width) {
            out.push_back(atom);
            continue;
        }
        bool first = true;
        for (const Cluster& c : clusters_of(text, atom.begin, atom.end)) {
            out.push_back({c.begin, c.end, c.code, c.code, false, true,
                           first ? atom.break_before : true,
                           advance(text.substr(c.begin, c.end - c.begin)), first});
            first = false;
        }
    }
    return out;
}

double width_of(const std::vector<Atom>& atoms, std::size_t first, std::size_t end) {
    while (end > first && atoms[end - 1].space) --end;
    double width = 0;
    for (std::size_t i = first; i < end; ++i) width += atoms[i].width;
    return width;
}

// The lines of one of the text's own lines, bytes [begin, end).
void wrap_paragraph(std::string_view text, std::size_t begin, std::size_t end, double width,
                    const Advance& advance, std::vector<TextLine>& lines) {
    const std::vector<Atom> atoms = split_wide(text, atoms_of(text, begin, end), width, advance);
    if (atoms.empty()) {
        lines.push_back({begin, end, 0});
        return;
    }
    const auto line = [&](std::size_t first, std::size_t stop) {
        const std::size_t line_end = stop < atoms.size() ? atoms[stop].begin : end;
        return TextLine{atoms[first].begin, line_end, width_of(atoms, first, stop)};
    };
    std::size_t first = 0;
    double used = 0;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const Atom& atom = atoms[i];
        if (atom.own_line && atom.break_before && i != first) {
            lines.push_back(line(first, i));
            first = i;
            used = atom.width;
            continue;
        }
        if (atom.space || i == first || used + atom.width <= width) {
            used += atom.width;
            continue;
        }
        // Back to the last place the line may break; with none, where it must.
        std::size_t stop = i;
        while (stop > first && !atoms[stop].break_before) --stop;
        if (stop == first) stop = i;
        lines.push_back(line(first, stop));
        // The next line starts over from there, so that it too keeps to the width.
        first = stop;
        used = 0;
        i = stop - 1;
    }
    lines.push_back(line(first, atoms.size()));
}

}  // namespace

std::vector<TextLine> wrap_lines(std::string_view text, double width, const Advance& advance) {
    std::vector<TextLine> lines;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        wrap_paragraph(text, begin, end, width, advance, lines);
        if (end == text.size()) break;
        begin = end + 1;
    }
    return lines;
}

double CachedAdvance::operator()(std::string_view text) {
    if (const auto found = known_.find(text); found != known_.end()) return found->second;
    ++calls_;
    const double width = advance_(text);
    known_.emplace(std::string(text), width);
    return width;
}

}  // namespace mirevo::share
