/*
 * Writes a page from a record and the options. record_input supplies the record with a design
 * required. chosen_form lays the options' edition, encoding, noindex, skip-empty and profile over
 * the form of the source page. The record then takes those choices, and rendered produces the
 * bytes that are written atomically to the path derived from --output. Every clash between an
 * option and the chosen edition stops with kBadInput before anything is written.
 */
#include "cli/write_command.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "cli/command_support.h"
#include "cli/record_input.h"
#include "record/edition.h"
#include "record/page_profile.h"
#include "record/wizard_record.h"
#include "writer/modern/page_edition.h"
#include "writer/page_encoding.h"
#include "writer/page_writer.h"

namespace mirevo::cli {

namespace {

namespace fs = std::filesystem;

// Lowers ASCII capitals only, so "UTF-8" and "Shift_JIS" match as well. The error message quotes
// the name as it was given.
writer::PageEncoding page_encoding(const std::string& given) {
    std::string name = given;
    for (char& c : name) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (name == "shift_jis") return writer::PageEncoding::shift_jis;
    if (name == "utf-8") return writer::PageEncoding::utf8;
    throw Stop{kBadInput, "unknown encoding '" + given + "'; use shift_jis (the default) or utf-8"};
}

// The page's own name: the options' texts, else the source page's.
PageProfile chosen_profile(const Options& options, Edition edition, PageProfile profile) {
    // Each pair ties an option to the profile field it replaces. Any one of them given with the
    // classic edition stops at once.
    const std::pair<const std::optional<std::string>*, std::string*> given[] = {
        {&options.name, &profile.name}, {&options.bio, &profile.bio}, {&options.url, &profile.url}};
    for (const auto& [value, field] : given) {
        if (!*value) continue;
        if (edition == Edition::classic) {
            throw Stop{kBadInput, "--name, --bio and --url go with --edition modern only"};
        }
        *field = **value;
    }
    // The classic page carries no profile, so an empty one is returned even when the source page
    // had one.
    if (edition == Edition::classic) return {};
    // The merged profile is what gets checked, so a value taken from the source page can fail here
    // even when no option was given.
    if (const auto problem = profile_problem(profile)) {
        throw Stop{kBadInput, std::string(problem_text(*problem))};
    }
    return profile;
}

// The modern page is always UTF-8, and the classic page's bytes never change,
// so --noindex and --skip-empty need the modern edition.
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
    // Without --encoding, the source page's encoding is kept.
    if (options.encoding) form.encoding = page_encoding(*options.encoding);
    // Only an explicit --encoding other than utf-8 is refused for the modern edition; an encoding
    // inherited from the source form is not checked here.
    if (form.edition == Edition::modern && options.encoding &&
        form.encoding != writer::PageEncoding::utf8) {
        throw Stop{kBadInput,
                   "the modern edition is always UTF-8: leave out --encoding or give utf-8"};
    }
    if (form.edition == Edition::classic && options.noindex) {
        throw Stop{kBadInput, "--noindex goes with --edition modern only"};
    }
    // A source page's noindex carries into a modern page but is dropped when the result is
    // classic. The option itself is refused there instead.
    form.noindex = form.edition == Edition::modern && (options.noindex || source.noindex);
    if (form.edition == Edition::classic && options.skip_empty) {
        throw Stop{kBadInput, "--skip-empty goes with --edition modern only"};
    }
    form.skip_empty = form.edition == Edition::modern && (options.skip_empty || source.skip_empty);
    // Chosen last because the profile depends on the final edition.
    form.profile = chosen_profile(options, form.edition, source.profile);
    return form;
}

std::string rendered(const WizardRecord& record, const PageForm& form) {
    auto page = writer::render_edition(record, form.edition, form.encoding);
    // The design was checked when the record was made.
    if (!page) throw Stop{kBadInput, "unknown design '" + page.error().detail + "'"};
    return std::move(page).value();
}

}  // namespace

int write_command(const Options& options, Console& console) {
    // Checked first, so a missing --output stops before any input is read.
    if (!options.output) throw Stop{kBadInput, "missing --output (see mirevo-page --help)"};
    RecordInput input = record_input(options, console, Design::needed);
    const PageForm form = chosen_form(options, input.source);
    // rendered passes only the edition and encoding on their own, so the other choices reach the
    // page through the record.
    input.record.edition = form.edition;
    input.record.noindex = form.noindex;
    input.record.skip_empty = form.skip_empty;
    input.record.profile = form.profile;

    const std::string page = rendered(input.record, form);
    const fs::path target = writer::page_path(*options.output);
    stop_unless_written(target, writer::write_file_atomically(target, page));
    print_written_path(console, target);
    return kSuccess;
}

}  // namespace mirevo::cli
