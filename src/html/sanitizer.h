#pragma once
// An answer's HTML made safe to put into a page, or made plain text. Both parse
// the answer as the children of a <div>, as a browser would (html/fragment.h).

#include <string>
#include <string_view>

namespace mirevo::html {

// A well-formed HTML fragment holding the answer's text and only these tags:
// <br> for every line break; b, strong, i, em, u, s and small without
// attributes; <a href rel="nofollow ugc"> for http(s) links, written or plain
// addresses in the text; <img src alt> for http(s) or relative images. Every
// other tag gives way to its text, except script, style, template, iframe,
// object, embed, noscript, noembed, noframes, svg and math, which go with their
// content, as do comments. Invalid UTF-8 bytes become U+FFFD first, and so do
// characters HTML forbids in a page (controls other than white space, written
// or as references, and noncharacters). Sanitizing the result again gives it
// back unchanged.
std::string sanitize(std::string_view utf8_fragment);

// The answer's text: tags dropped to their text (the ones sanitize drops whole,
// and images, give none), entities as characters, <br> and line breaks as "\n".
std::string to_text(std::string_view utf8_fragment);

// The answer as CommonMark that renders to what sanitize keeps: <b>/<strong>
// as bold, <i>/<em> as italics, links and images as Markdown's, line breaks as
// hard breaks, the other tags as their text, and every ASCII punctuation
// character of the text escaped, so that nothing in the answer reads as
// markup. Bold or italics that CommonMark could not read around punctuation
// are left out, keeping their text. One paragraph: no line ends but the
// breaks'.
std::string to_markdown(std::string_view utf8_fragment);

// `text` with & < > written as entities, and " too for an attribute value;
// characters HTML forbids in a page as U+FFFD.
std::string escape(std::string_view text, bool in_attribute = false);

// `url` as a browser reads it (spaces around it trimmed, tabs and line breaks
// within it removed) when it is an http or https address; else empty.
std::string http_address(std::string_view url);

}  // namespace mirevo::html
