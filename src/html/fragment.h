#pragma once

// The seam under the sanitizer: an answer's HTML parsed as the children of a
// <div>, as a browser parses an element's innerHTML, handed over as a flat
// list of nodes in document order. Natively gumbo parses it
// (fragment_gumbo.cpp); in the browser edition the browser's own parser does
// (fragment_browser.cpp). The sanitizer keeps its rules above either.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirevo::html {

struct FragmentNode {
    enum class Type : std::uint8_t {
        element,  // an HTML element
        foreign,  // an SVG or MathML element
        text,
        comment,
    };
    Type type = Type::text;
    std::string name;  // an element's local name in lower case; a text's text
    std::vector<std::pair<std::string, std::string>> attributes;  // in source order
    std::size_t end = 0;  // the index after the node's last descendant

    // The value of attribute `key`, or empty.
    std::string_view attribute(std::string_view key) const {
        for (const auto& [name, value] : attributes)
            if (name == key) return value;
        return {};
    }
};

// Preorder: a node's descendants follow it up to its `end`. A <template>'s
// content is not part of it, as in the DOM.
using Fragment = std::vector<FragmentNode>;

// `utf8` (valid UTF-8) parsed as the children of a <div>.
Fragment parse_fragment(std::string_view utf8);

// Depth first over `fragment`: enter(node) returns whether to go into its
// children; leave(node) follows them. No recursion: a hostile answer may nest
// tags thousands deep.
template <class Enter, class Leave>
void walk(const Fragment& fragment, Enter enter, Leave leave) {
    std::vector<std::size_t> open;
    std::size_t next = 0;
    while (next < fragment.size() || !open.empty()) {
        if (!open.empty() && fragment[open.back()].end <= next) {
            leave(fragment[open.back()]);
            open.pop_back();
            continue;
        }
        if (enter(fragment[next])) {
            open.push_back(next++);
        } else {
            next = fragment[next].end;
        }
    }
}

}  // namespace mirevo::html
