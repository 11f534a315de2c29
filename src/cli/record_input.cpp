#include "cli/record_input.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "cli/answers_input.h"
#include "cli/command_support.h"
#include "cli/page_input.h"
#include "places/places.h"
#include "questions/set_file.h"
#include "record/answers_text.h"
#include "writer/designs.h"

namespace mirevo::cli {

namespace {

namespace fs = std::filesystem;

// The index of the design named `name` (UTF-8, as listed), or -1.
int design_index(std::string_view name) {
    for (int index = 0; index < writer::kDesignCount; ++index) {
        if (writer::designs()[index].name == name) return index;
    }
    return -1;
}

// Why the set file could not be read: `file` could not be opened or read, or
// no folder held it and the result says where it was looked for.
std::string set_failure(const fs::path& file, const questions::SetFailure& read) {
    std::string passed_over;
    for (const fs::path& skipped : read.skipped) {
        passed_over += "\n  " + skipped.string() + " (passed over: not a regular file)";
    }
    if (!read.searched.empty()) {
        std::string text = "cannot find the set file; looked for it as:";
        for (const fs::path& tried : read.searched) text += "\n  " + tried.string();
        return text + passed_over;
    }
    if (read.reason == questions::SetReason::too_large) {
        return "the set file " + file.string() + " is not a set file: " + reason_text(read);
    }
    return std::string(read.reason == questions::SetReason::cannot_open ? "cannot open"
                                                                        : "cannot read") +
           " the set file " + file.string() + ": " + reason_text(read);
}

void require(const std::optional<std::string>& given, const char* name) {
    if (!given) throw Stop{kBadInput, std::string("missing ") + name + " (see mirevo-page --help)"};
}

void set_design(WizardRecord& record, const std::string& name) {
    const int design = design_index(name);
    if (design < 0) {
        throw Stop{kBadInput,
                   "unknown design '" + name + "'; mirevo-page --list shows the valid designs"};
    }
    record.design.assign(writer::design_name_sjis(design), kDesignLimit);
}

// --set and --answers: the set file's questions with the answers given.
WizardRecord record_from_set(const Options& options, Console& console, Design design) {
    require(options.set, "--set");
    if (design == Design::needed) require(options.design, "--design");
    require(options.answers, "--answers");
    if (options.force) throw Stop{kBadInput, "--force goes with --import, --read or --from only"};
    WizardRecord record;
    record.set_name = catalogue_title(*options.set);
    if (options.design) set_design(record, *options.design);

    const questions::ReadResult read =
        options.q_mat ? questions::read_set(record, *options.q_mat) : questions::read_set(record);
    if (!read) {
        const fs::path file =
            options.q_mat ? questions::set_file_path(record.set_name, *options.q_mat)
                          : questions::find_set_file(record.set_name, places::set_folders());
        throw Stop{kBadInput, set_failure(file, read.error())};
    }
    // Such a page is still written, as the wizard writes it, but hardly wanted.
    if (read->questions == 0) {
        warning_line(console,
                     "the set " + *options.set + " holds no questions: the page lists none");
    }
    const AnswersRead answers = read_answers(console, *options.answers);
    if (!answers.error.empty()) throw Stop{kBadInput, answers.error};
    for (const std::string& warning : fill_answers(record, answers.lines)) {
        warning_line(console, warning);
    }
    return record;
}

// --from PAGE: the page's own record, in the design, edition and encoding it
// has unless others are given. No set file is read: the questions are the
// page's, so a page whose set is not installed is written again too.
RecordInput record_from_page(const Options& options, Console& console, Design design) {
    for (const auto& [given, name] : {std::pair{&options.set, "--set"},
                                      {&options.answers, "--answers"},
                                      {&options.q_mat, "--q-mat"}}) {
        if (*given) {
            throw Stop{kBadInput, std::string(name) +
                                      " does not go with --from: the page brings its own "
                                      "questions and answers"};
        }
    }
    const reader::ReadPage page = load_page(console, *options.from, options.force);
    RecordInput input{.record = page.record,
                      .source = {page.record.edition, page.encoding, page.record.noindex,
                                 page.record.skip_empty, page.record.profile}};
    // A modern page turned classic gets the classic page's own encoding.
    if (input.record.edition == Edition::modern) {
        input.source.encoding = writer::PageEncoding::shift_jis;
    }
    if (options.design) {
        set_design(input.record, *options.design);
    } else if (input.record.design.empty() && design == Design::needed) {
        throw Stop{kBadInput, "the page " + *options.from + " names no design: give --design"};
    }
    return input;
}

}  // namespace

RecordInput record_input(const Options& options, Console& console, Design design) {
    if (options.from) return record_from_page(options, console, design);
    return {.record = record_from_set(options, console, design), .source = {}};
}

}  // namespace mirevo::cli
