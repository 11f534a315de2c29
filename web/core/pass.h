#pragma once

// One pass of the wizard in the browser: the wizard record in the module's
// memory and the calls the site's screens make on it. Texts cross to and
// from the site as UTF-8; the record keeps Shift-JIS, as on the desktop.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "record/wizard_record.h"
#include "share/picture_layout.h"

namespace mirevo::web {

class Pass {
public:
    Pass();

    // Reads set `title` (UTF-8) from its file's bytes: "" when read, else the
    // message the desktop shows.
    std::string load_set(const std::string& title, std::string_view bytes);
    // The same for a set the user imported, whose title is the user's own.
    std::string load_imported_set(const std::string& title, std::string_view bytes);
    int question_count() const { return questions_read_; }
    std::string provider_name() const;
    std::string provider_link() const;

    std::string question(int number) const;
    std::string answer(int number) const;
    std::size_t set_answer(int number, const std::string& typed);

    bool set_design(const std::string& name);
    void set_edition(bool modern);
    void set_noindex(bool noindex);
    void set_classic_utf8(bool utf8);
    // The modern page's owner, one-line bio and address (UTF-8, as typed):
    // kept whatever they hold, as the desktop keeps them for when the modern
    // edition is chosen again; "" when a modern page may carry them, else
    // the desktop's message.
    std::string set_profile(const std::string& name, const std::string& bio,
                            const std::string& url);
    const PageProfile& profile() const { return record_->profile; }

    // The pass's draft in the desktop's draft format, at question `question`.
    std::string draft(int question) const;
    // Goes on from `bytes`, a draft of a pass over the set (or the page)
    // this pass has read: its question, or 0 when the bytes are no sound
    // draft. `set_changed` tells whether the set differs from the draft's.
    int resume(std::string_view bytes, bool& set_changed);

    // Reads a written page into the pass, for an edit pass at question 1
    // under `file_name`: "" when read, else the desktop's message.
    // `changed` is then the first line a hand changed ("" when none).
    // Only in the build that reads pages (core-full).
    std::string open_page(std::string_view bytes, const std::string& file_name,
                          std::string& changed, int& changed_line);
    std::string design() const;
    bool modern() const;
    bool noindex() const;
    bool classic_utf8() const;
    // The set's title as the record names it (UTF-8).
    std::string title() const;

    // The answers to `questions` (1 to 100 in the order given; empty: all)
    // as text to paste, or as Markdown.
    std::string share_text(bool markdown, const std::vector<int>& questions) const;
    // The same answers as pictures, laid out with `advance`: JSON of the
    // design's colours and the core's layout (share::layout_json). Only in
    // core-full, which the pictures are drawn with.
    std::string pictures(const std::vector<int>& questions,
                         const share::RoleAdvance& advance) const;

    // The page's bytes as the native writer writes them; none while the
    // pass has no design.
    std::string render() const;
    // The page in `design` and the given edition, the record left as it is
    // (an unknown design: the pass's own).
    std::string preview(const std::string& design, bool modern) const;

private:
    std::string read_set(const std::string& set_name, std::string_view bytes);

    std::unique_ptr<WizardRecord> record_;  // about 200 KB: not on the stack
    int questions_read_ = 0;
};

// The catalogue as JSON: [{"genre", "titles": [{"title", "file"}]}].
std::string catalogue_json();
// The designs as JSON in the design screen's order: [{"name"}].
std::string designs_json();
// The desktop's message for a set whose file cannot be had.
std::string cannot_open_message();

// What a stored draft is, for the list of drafts to go on from.
struct DraftInfo {
    std::string problem;  // "" when sound; else not_a_draft, newer_version, damaged, bad_title
    std::string title;    // the set's title, UTF-8
    std::string page;     // the page an edit pass edits, or ""
    int question = 0;
};
DraftInfo draft_info(std::string_view bytes);

}  // namespace mirevo::web
