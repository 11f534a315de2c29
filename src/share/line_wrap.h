#pragma once

// Line wrapping of the pictures' texts, one set of rules for the desktop and
// the browser: each side only measures (Qt's font metrics, the canvas's
// measureText), and the lines follow from the widths it gives.
//
// A line breaks at the width. Japanese may break between any two characters,
// but no line starts with a closing bracket, a small kana, a prolonged sound
// mark or punctuation, and none ends with an opening bracket. Latin words
// break at spaces; a word longer than a line breaks where it must. The text's
// own line breaks are kept. The lines cover the text exactly: nothing is lost
// or repeated (the spaces where a line breaks stay at its end, taking no room).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mirevo::share {

// The advance width of a piece of UTF-8 text in one font.
using Advance = std::function<double(std::string_view text)>;

// One line of a text: bytes [begin, end) of it, without its line break.
struct TextLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    double width = 0;  // without the spaces it ends with
    bool operator==(const TextLine&) const = default;
};

// The lines of `text` ("\n" between its own lines) at `width`. An empty text,
// or an empty line of it, is one empty line.
std::vector<TextLine> wrap_lines(std::string_view text, double width, const Advance& advance);

// `advance` remembering what it measured: a set's texts repeat their
// characters and words, and each measure may cross into JavaScript.
class CachedAdvance final {
public:
    explicit CachedAdvance(Advance advance) : advance_(std::move(advance)) {}
    double operator()(std::string_view text);
    int calls() const { return calls_; }

private:
    Advance advance_;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, double, Hash, std::equal_to<>> known_;
    int calls_ = 0;
};

}  // namespace mirevo::share
