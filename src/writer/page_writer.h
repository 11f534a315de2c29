#pragma once

// The page writer: turns the wizard record into the static HTML page, in the
// design that record.design names. The page is Shift-JIS with CR LF line ends
// and no character-set declaration; inserted texts are written unescaped.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "record/wizard_record.h"
#include "writer/atomic_file.h"

namespace mirevo::writer {

// The texts the families insert, made afresh for every page (slot 0 unused).
struct PreparedTexts {
    std::array<std::string, kQuestionCount + 1>
        hp_q;  // question without its 4-byte lead, escapes -> <br>
    std::array<std::string, kQuestionCount + 1> hp_q_a;  // whole question, escapes -> <br>
    std::array<std::string, kQuestionCount + 1> ans;     // answer, CR LF -> <br>
};

PreparedTexts prepare_texts(const WizardRecord& record);

// The page's bytes exactly as they go to disk. A design that names none of the
// twelve gives the four head rows only.
std::string render_page(const WizardRecord& record);

// The page file for a typed name (UTF-8): the name + ".html", resolved
// against the current folder. The name is not trimmed or validated.
std::filesystem::path page_path(std::string_view typed_name);

// Writes the page for `typed_name` atomically: a temporary file in the target
// folder, renamed over the target only when complete.
WriteOutcome write_page(const WizardRecord& record, std::string_view typed_name);

}  // namespace mirevo::writer
