#pragma once

// Rendering the page: the wizard record turned into the static HTML page, in
// the design that record.design names, as bytes. The page is Shift-JIS with CR
// LF line ends and no character-set declaration; inserted texts are written
// unescaped. No file is touched here (page_writer.h writes the page), so that
// rendering builds wherever the core does, the browser included.

#include <array>
#include <string>
#include <string_view>

#include "record/wizard_record.h"

namespace mirevo::writer {

// The texts the families insert, made afresh for every page (slot 0 unused).
struct PreparedTexts {
    std::array<std::string, kQuestionCount + 1>
        hp_q;  // question without its 4-byte lead, escapes -> <br>
    std::array<std::string, kQuestionCount + 1> hp_q_a;  // whole question, escapes -> <br>
    std::array<std::string, kQuestionCount + 1> ans;     // answer, CR LF -> <br>
};

PreparedTexts prepare_texts(const WizardRecord& record);

// A question without the four-byte lead ("001.") that opens it, as the table
// designs show it beside their own numbers; the cut counts bytes, as the page
// format always has, so a shorter question is empty.
std::string_view question_without_lead(std::string_view question_sjis);

// The page's bytes exactly as they go to disk. A design that names none of the
// twelve gives the four head rows only.
std::string render_page(const WizardRecord& record);

}  // namespace mirevo::writer
