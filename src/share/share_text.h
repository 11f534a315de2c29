#pragma once

// The answers as text to paste into a post: plain text, or Markdown for
// editors that take it (note, はてなブログ). UTF-8 with LF line ends, made from
// the record alone, so that a pass, a set with answers, or a written page
// read back all give the same text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/wizard_record.h"

namespace mirevo::share {

enum class Format { text, markdown };

// The title, then each question with its answer. `questions` are the
// questions that go in (1 to 100, in the order given); empty means all.
//
// text: the title, an empty line, then "Q001. question" and "A. answer" for
// each, an empty line between; the answers' tags dropped to their text and
// character references turned into characters, line breaks kept.
// markdown: the title as a level-two heading, each question as a level-three
// heading, each answer a paragraph (line breaks kept as hard breaks); bold,
// italics and links kept as Markdown, anything else Markdown would read as
// markup escaped. An empty answer is an empty "A." in both.
std::string share_text(const WizardRecord& record, Format format,
                       const std::vector<int>& questions = {});

// "text" and "markdown", as the command line names them; the file extension.
std::optional<Format> format_named(std::string_view name);
std::string_view extension(Format format);  // ".txt", ".md"

}  // namespace mirevo::share
