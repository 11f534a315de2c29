#include "cli/write_command.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/answers_input.h"
#include "cli/command_support.h"
#include "cli/page_input.h"
#include "places/places.h"
#include "questions/set_file.h"
#include "record/answers_text.h"
#include "record/edition.h"
#include "record/wizard_record.h"
#include "share/share_text.h"
#include "writer/designs.h"
#include "writer/modern/page_edition.h"
#include "writer/page_encoding.h"
#include "writer/page_writer.h"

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
std::string set_failure(const fs::path& file, const questions::ReadResult& read) {
    std::string passed_over;
    for (const fs::path& skipped : read.skipped) {
        passed_over += "\n  " + skipped.string() + " (passed over: not a regular file)";
    }
    if (!read.searched.empty()) {
        std::string text = "cannot find the set file; looked for it as:";
        for (const fs::path& tried : read.searched) text += "\n  " + tried.string();
        return text + passed_over;
    }
    if (read.status == questions::ReadStatus::too_large) {
        return "the set file " + file.string() + " is not a set file: " + read.reason;
    }
    return std::string(read.status == questions::ReadStatus::cannot_open ? "cannot open"
                                                                         : "cannot read") +
           " the set file " + file.string() + (read.reason.empty() ? "" : ": " + read.reason);
}

writer::PageEncoding page_encoding(const std::string& given) {
    std::string name = given;
    for (char& c : name) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (name == "shift_jis") return writer::PageEncoding::shift_jis;
    if (name == "utf-8") return writer::PageEncoding::utf8;
    throw Stop{kBadInput, "unknown encoding '" + given + "'; use shift_jis (the default) or utf-8"};
}

// What the page is written as: the options' choices, else the source's own
// (a page read with --from) or the defaults.
struct PageForm {
    Edition edition = Edition::classic;
    writer::PageEncoding encoding = writer::PageEncoding::shift_jis;
    bool noindex = false;
};

// The modern page is always UTF-8, and the classic page's bytes never change,
// so --noindex needs the modern edition.
PageForm chosen_form(const Options& options, const PageForm& source) {
    PageForm form = source;
    if (options.edition) {
        const std::optional<Edition> edition = edition_named(*options.edition);
        if (!edition) {
            throw Stop{kBadInput, "unknown edition '" + *options.edition +
                                      "'; use classic (the default) or modern"};
        }
        form.edition = *edition;
    }
    if (options.encoding) form.encoding = page_encoding(*options.encoding);
    if (form.edition == Edition::modern && options.encoding &&
        form.encoding != writer::PageEncoding::utf8) {
        throw Stop{kBadInput,
                   "the modern edition is always UTF-8: leave out --encoding or give utf-8"};
    }
    if (form.edition == Edition::classic && options.noindex) {
        throw Stop{kBadInput, "--noindex goes with --edition modern only"};
    }
    form.noindex = form.edition == Edition::modern && (options.noindex || source.noindex);
    return form;
}

void require(const std::optional<std::string>& given, const char* name, const char* with = "") {
    if (!given) {
        throw Stop{kBadInput, std::string("missing ") + name + with + " (see mirevo-page --help)"};
    }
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
WizardRecord record_from_set(const Options& options) {
    require(options.set, "--set");
    if (!options.format) require(options.design, "--design");
    require(options.answers, "--answers");
    if (options.force) throw Stop{kBadInput, "--force goes with --import, --read or --from only"};
    WizardRecord record;
    record.set_name = catalogue_title(*options.set);
    if (options.design) set_design(record, *options.design);

    const questions::ReadResult read =
        options.q_mat ? questions::read_set(record, *options.q_mat) : questions::read_set(record);
    if (read.status != questions::ReadStatus::ok) {
        const fs::path file =
            options.q_mat ? questions::set_file_path(record.set_name, *options.q_mat)
                          : questions::find_set_file(record.set_name, places::set_folders());
        throw Stop{kBadInput, set_failure(file, read)};
    }
    // Such a page is still written, as the wizard writes it, but hardly wanted.
    if (read.questions == 0) {
        warning_line("the set " + *options.set + " holds no questions: the page lists none");
    }
    const AnswersRead answers = read_answers(*options.answers);
    if (!answers.error.empty()) throw Stop{kBadInput, answers.error};
    for (const std::string& warning : fill_answers(record, answers.lines)) warning_line(warning);
    return record;
}

// --from PAGE: the page's own record, in the design, edition and encoding it
// has unless others are given. No set file is read: the questions are the
// page's, so a page whose set is not installed is written again too.
WizardRecord record_from_page(const Options& options, PageForm& source) {
    for (const auto& [given, name] : {std::pair{&options.set, "--set"},
                                      {&options.answers, "--answers"},
                                      {&options.q_mat, "--q-mat"}}) {
        if (*given) {
            throw Stop{kBadInput, std::string(name) +
                                      " does not go with --from: the page brings its own "
                                      "questions and answers"};
        }
    }
    const reader::ReadPage page = load_page(*options.from, options.force);
    WizardRecord record = page.record;
    source = {record.edition, page.encoding, record.noindex};
    // A modern page turned classic gets the classic page's own encoding.
    if (record.edition == Edition::modern) source.encoding = writer::PageEncoding::shift_jis;
    if (options.design) {
        set_design(record, *options.design);
    } else if (record.design.empty() && !options.format) {
        throw Stop{kBadInput, "the page " + *options.from + " names no design: give --design"};
    }
    return record;
}

// --format: the answers as text to paste, to standard output or NAME.txt / NAME.md.
int write_shared_text(const Options& options, const WizardRecord& record) {
    const std::optional<share::Format> format = share::format_named(*options.format);
    if (!format) {
        throw Stop{kBadInput, "unknown format '" + *options.format + "'; use text or markdown"};
    }
    const std::string text = share::share_text(record, *format);
    if (!options.output) {
        print_result(text);
        check_output("the text");
        return kSuccess;
    }
    const fs::path target = fs::absolute(*options.output + std::string(share::extension(*format)));
    stop_unless_written(target, writer::write_file_atomically(target, text));
    print_written_path(target);
    return kSuccess;
}

std::string rendered(const WizardRecord& record, const PageForm& form) {
    auto page = writer::render_edition(record, form.edition, form.encoding);
    // The design was checked when the record was made.
    if (!page) throw Stop{kBadInput, "unknown design '" + page.error().detail + "'"};
    return std::move(page).value();
}

// The page's options have no meaning for text.
void refuse_page_options(const Options& options) {
    for (const auto& [given, name] :
         {std::pair{&options.edition, "--edition"}, {&options.encoding, "--encoding"}}) {
        if (*given) throw Stop{kBadInput, std::string(name) + " does not go with --format"};
    }
    if (options.noindex) throw Stop{kBadInput, "--noindex does not go with --format"};
}

}  // namespace

int write_command(const Options& options) {
    if (options.format) {
        refuse_page_options(options);
        PageForm source;
        const WizardRecord record =
            options.from ? record_from_page(options, source) : record_from_set(options);
        return write_shared_text(options, record);
    }
    require(options.output, "--output");
    PageForm source;
    WizardRecord record =
        options.from ? record_from_page(options, source) : record_from_set(options);
    const PageForm form = chosen_form(options, source);
    record.edition = form.edition;
    record.noindex = form.noindex;

    const std::string page = rendered(record, form);
    const fs::path target = writer::page_path(*options.output);
    stop_unless_written(target, writer::write_file_atomically(target, page));
    print_written_path(target);
    return kSuccess;
}

}  // namespace mirevo::cli
