// The fragment parsed by the browser's own HTML parser, in the browser
// edition. The module's parseFragment (web/core/parse_fragment.js, or a
// stand-in given to the module, as node's tests give parse5) returns the
// nodes as a flat array of strings:
//   "<" name namespace count (attribute name, value) × count   an element opens
//   ">"                                                        it closes
//   "t" text          a text node
//   "!"               a comment
// where namespace is "h" for HTML and "f" for SVG or MathML.

#include <emscripten/val.h>

#include "html/fragment.h"

namespace mirevo::html {

Fragment parse_fragment(std::string_view utf8) {
    using emscripten::val;
    const val tokens = val::module_property("parseFragment")(std::string(utf8));
    const std::vector<std::string> token = emscripten::vecFromJSArray<std::string>(tokens);
    Fragment fragment;
    std::vector<std::size_t> open;
    std::size_t at = 0;
    const auto next = [&]() -> const std::string& {
        static const std::string none;
        return at < token.size() ? token[at++] : none;
    };
    while (at < token.size()) {
        const std::string& kind = next();
        if (kind == ">") {
            if (open.empty()) break;
            fragment[open.back()].end = fragment.size();
            open.pop_back();
            continue;
        }
        FragmentNode node;
        if (kind == "<") {
            node.name = next();
            node.type = next() == "h" ? FragmentNode::Type::element : FragmentNode::Type::foreign;
            const std::size_t count = std::stoul("0" + next());
            for (std::size_t i = 0; i < count && at < token.size(); ++i) {
                std::string name = next();
                node.attributes.emplace_back(std::move(name), next());
            }
            open.push_back(fragment.size());
        } else if (kind == "t") {
            node.name = next();
        } else {
            node.type = FragmentNode::Type::comment;
        }
        fragment.push_back(std::move(node));
        fragment.back().end = fragment.size();
    }
    // Elements the stream left open end with it.
    for (const std::size_t index : open) fragment[index].end = fragment.size();
    return fragment;
}

}  // namespace mirevo::html
