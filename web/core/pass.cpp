/*
 * Holds one wizard record for the browser edition, and turns the browser's calls into changes to
 * it or into pages, drafts and JSON. A Pass owns its record through a unique pointer. Loading a
 * set reads into a copy that replaces the record only when reading succeeds, and opening a page
 * replaces it only on success, so a failed call leaves the earlier set and answers. Drafts and
 * previews work on copies that are then dropped. Browser strings are UTF-8 and become Shift_JIS in
 * the record, and the reverse for what is shown.
 */
#include "pass.h"

#include "drafts/draft.h"
#include "drafts/draft_format.h"
#include "html/sanitizer.h"
#include "questions/catalogue.h"
#include "questions/set_file.h"
#if MIREVO_WEB_FULL
#include "reader/page_reader.h"
#endif
#include "record/answer_form.h"
#include "record/page_profile.h"
#include "share/share_text.h"
#include "text/encoding.h"
#include "text/json_text.h"
#include "text/sjis.h"
#include "writer/designs.h"
#include "writer/modern/colour.h"
#include "writer/modern/page_edition.h"
#include "writer/modern/palette.h"

namespace mirevo::web {
namespace {

// The browser names designs in UTF-8, but find_design looks them up by their Shift_JIS name; a
// name that matches none gives nullptr.
const writer::Design* design_named(const std::string& name) {
    return writer::find_design(encoding::to_sjis(name));
}

// The record keeps a set file's line with its line end, as the page writes
// it; a screen shows the line without.
std::string shown_line(std::string_view line) {
    while (line.ends_with('\n') || line.ends_with('\r')) line.remove_suffix(1);
    // Any mix of trailing line ends goes, so "Q\r\n" gives "Q", and a line of line ends alone
    // gives an empty string.
    return encoding::to_utf8(line);
}

// The page's bytes, or none when the record names no design.
std::string page_of(const WizardRecord& record) {
    // The edition and the encoding both come from the record itself, so render and preview differ
    // only in the record they pass.
    auto page = writer::render_edition(record, record.edition, writer::record_encoding(record));
    return page ? std::move(page).value() : std::string();
}

}  // namespace

// Starts with an empty record; no set is loaded until load_set, load_imported_set or open_page
// succeeds.
Pass::Pass() : record_(std::make_unique<WizardRecord>()) {}

// Only a catalogue title is accepted here; any other name returns the cannot-open text and leaves
// the record as it was.
std::string Pass::load_set(const std::string& title, std::string_view bytes) {
    const std::string set_name = encoding::to_sjis(title);
    if (!questions::is_title(set_name)) return std::string(questions::kCannotOpenText);
    return read_set(set_name, bytes);
}

// Skips the catalogue check, since an imported set's title need not be one of the catalogue's
// titles.
std::string Pass::load_imported_set(const std::string& title, std::string_view bytes) {
    return read_set(encoding::to_sjis(title), bytes);
}

// Reads into a copy of the current record, so the profile, design and edition settings carry over
// to the new set. An empty result means success, and a too-large set has its own message. On any
// failure record_ and questions_read_ keep their earlier values.
std::string Pass::read_set(const std::string& set_name, std::string_view bytes) {
    auto loaded = std::make_unique<WizardRecord>(*record_);
    loaded->set_name = set_name;
    const questions::ReadResult result = questions::read_set_bytes(*loaded, bytes);
    if (!result && result.reason() == questions::SetReason::too_large)
        return std::string(questions::kTooLargeText);
    if (!result) return std::string(questions::kCannotOpenText);
    // A new set starts with no answers, as on the desktop.
    clear_answers(*loaded);
    // The pass restarts at the first question.
    loaded->q_no = 1;
    record_ = std::move(loaded);
    questions_read_ = result->questions;
    return {};
}

std::string Pass::provider_name() const {
    return shown_line(record_->provider_name.view());
}

std::string Pass::provider_link() const {
    // The provider's address goes through html::http_address before the browser gets it as a link.
    return html::http_address(encoding::to_utf8(record_->provider_url.view()));
}

// Questions are numbered from 1 to kQuestionCount, and any other number gives an empty string. The
// set's escape for a break inside a question becomes "\n" before the trailing line ends are
// trimmed.
std::string Pass::question(int number) const {
    if (number < 1 || number > kQuestionCount) return {};
    return shown_line(
        sjis::replace_all(record_->questions[number].view(), sjis::kLineBreakEscape, "\n"));
}

std::string Pass::answer(int number) const {
    if (number < 1 || number > kQuestionCount) return {};
    return typed_answer(*record_, number);
}

// Returns how many bytes the stored answer takes in the record, or 0 when the number is out of
// range and nothing is stored.
std::size_t Pass::set_answer(int number, const std::string& typed) {
    if (number < 1 || number > kQuestionCount) return 0;
    mirevo::set_answer(*record_, number, typed);
    return record_->answers[number].view().size();
}

// An unknown name leaves the design unchanged and returns false; a known name is stored in
// Shift_JIS within kDesignLimit.
bool Pass::set_design(const std::string& name) {
    const writer::Design* design = design_named(name);
    if (!design) return false;
    record_->design.assign(encoding::to_sjis(name), kDesignLimit);
    return true;
}

void Pass::set_edition(bool modern) {
    record_->edition = modern ? Edition::modern : Edition::classic;
}

void Pass::set_noindex(bool noindex) {
    record_->noindex = noindex;
}

void Pass::set_classic_utf8(bool utf8) {
    record_->classic_utf8 = utf8;
}

// The profile is stored even when it has a problem; the returned text only reports that problem.
std::string Pass::set_profile(const std::string& name, const std::string& bio,
                              const std::string& url) {
    record_->profile = PageProfile{name, bio, url};
    return profile_problem(record_->profile) ? std::string(kProfileProblemText) : std::string();
}

// Encodes a copy whose q_no is the given question, so the pass's own position does not move.
std::string Pass::draft(int question) const {
    auto shown = std::make_unique<WizardRecord>(*record_);
    shown->q_no = question;
    return drafts::encode(drafts::draft_of(*shown));
}

// Bytes that do not decode return 0 and leave both the record and set_changed untouched. Otherwise
// the return is the resumed record's q_no. A zero fingerprint is never reported as a change of
// set.
int Pass::resume(std::string_view bytes, bool& set_changed) {
    drafts::Decoded decoded = drafts::decode(bytes);
    if (!decoded) return 0;
    drafts::Draft& draft = *decoded;
    set_changed = draft.questions_fingerprint != 0 &&
                  draft.questions_fingerprint != drafts::questions_fingerprint(*record_);
    // The page's questions stay for an edit pass, as the draft's page read them.
    drafts::put_into(draft, *record_);
    return record_->q_no;
}

#if MIREVO_WEB_FULL
// Returns an empty string on success, or the reader's failure message with the record left as it
// was. Once the page is opened, all kQuestionCount questions count as read.
std::string Pass::open_page(std::string_view bytes, const std::string& file_name,
                            std::string& changed, int& changed_line) {
    reader::ReadResult result = reader::read_page(bytes);
    if (!result) return reader::failure_message(result.error());
    reader::ReadPage& read = *result;
    if (read.changed) {
        changed = read.changed->text;
        changed_line = int(read.changed->line);
    }
    auto opened = std::make_unique<WizardRecord>(std::move(read.record));
    opened->page = file_name;
    opened->q_no = 1;
    record_ = std::move(opened);
    questions_read_ = kQuestionCount;
    return {};
}
#endif

// These accessors read the current record; design and title convert from Shift_JIS to UTF-8.
std::string Pass::design() const {
    return encoding::to_utf8(record_->design.view());
}

bool Pass::modern() const {
    return record_->edition == Edition::modern;
}

bool Pass::noindex() const {
    return record_->noindex;
}

bool Pass::classic_utf8() const {
    return record_->classic_utf8;
}

std::string Pass::title() const {
    return encoding::to_utf8(record_->set_name);
}

std::string Pass::share_text(bool markdown, const std::vector<int>& questions) const {
    // markdown only picks the format; the list of question numbers is passed through unchanged.
    return share::share_text(*record_, markdown ? share::Format::markdown : share::Format::text,
                             questions);
}

#if MIREVO_WEB_FULL
namespace {

// The pictures' colours, the modern page's light palette of the design.
std::string colours_json(const writer::Palette& p) {
    // Sixteen entries in a fixed order, each written as its name and the colour's hex text, both
    // quoted.
    const std::pair<const char*, writer::Colour> colours[] = {{"pageBack", p.page.back},
                                                              {"pageText", p.page.text},
                                                              {"titleBack", p.title.back},
                                                              {"titleText", p.title.text},
                                                              {"questionBack", p.question.back},
                                                              {"questionText", p.question.text},
                                                              {"numberBack", p.number.back},
                                                              {"numberText", p.number.text},
                                                              {"labelBack", p.label.back},
                                                              {"labelText", p.label.text},
                                                              {"answerBack", p.answer.back},
                                                              {"answerText", p.answer.text},
                                                              {"link", p.link},
                                                              {"accent", p.accent},
                                                              {"rule", p.rule},
                                                              {"mark", p.mark}};
    std::string out = "{";
    for (const auto& [name, colour] : colours) {
        // A comma goes before every entry but the first, which is found by out still holding only
        // "{".
        if (out.size() > 1) out += ',';
        out += json::quoted(name) + ':' + json::quoted(writer::hex(colour));
    }
    return out + '}';
}

}  // namespace

// Returns {"colours":...,"layout":...}. The layout measures text through advance, and the colours
// are the light palette of the design that picture_design picks for the record.
std::string Pass::pictures(const std::vector<int>& questions,
                           const share::RoleAdvance& advance) const {
    const share::PictureLayout layout = share::lay_out_pictures(*record_, questions, advance);
    return "{\"colours\":" + colours_json(writer::light_palette(share::picture_design(*record_))) +
           ",\"layout\":" + share::layout_json(layout) + '}';
}
#endif

std::string Pass::render() const {
    return page_of(*record_);
}

// An unknown design name keeps the record's own design rather than failing, while the edition is
// always set; record_ itself is not changed.
std::string Pass::preview(const std::string& design, bool modern) const {
    auto shown = std::make_unique<WizardRecord>(*record_);
    if (design_named(design)) shown->design.assign(encoding::to_sjis(design), kDesignLimit);
    shown->edition = modern ? Edition::modern : Edition::classic;
    return page_of(*shown);
}

// For a title T in genre G this gives {"genre":"G","titles":[{"title":"T","file":"F/T.txt"}]},
// where F is kDefaultSetFolder. The size test puts commas between genres; within a genre, `first`
// does that job, since out is already longer than "[" there.
std::string catalogue_json() {
    std::string out = "[";
    for (const questions::Genre& genre : questions::genres()) {
        if (out.size() > 1) out += ',';
        out += "{\"genre\":" + json::quoted(encoding::to_utf8(genre.name)) + ",\"titles\":[";
        bool first = true;
        for (const std::string& title : genre.titles) {
            const std::string utf8 = encoding::to_utf8(title);
            out += first ? "" : ",";
            out += "{\"title\":" + json::quoted(utf8) + ",\"file\":" +
                   json::quoted(std::string(questions::kDefaultSetFolder) + "/" + utf8 + ".txt") +
                   "}";
            first = false;
        }
        out += "]}";
    }
    return out + "]";
}

// One object per design, in the order designs() gives them.
std::string designs_json() {
    std::string out = "[";
    for (const writer::Design& design : writer::designs()) {
        if (out.size() > 1) out += ',';
        out += "{\"name\":" + json::quoted(design.name) + "}";
    }
    return out + "]";
}

std::string cannot_open_message() {
    return std::string(questions::kCannotOpenText);
}

// A decode failure sets problem to the failure's name and returns the other fields as
// default-constructed.
DraftInfo draft_info(std::string_view bytes) {
    const drafts::Decoded decoded = drafts::decode(bytes);
    DraftInfo info;
    if (!decoded) {
        switch (decoded.reason()) {
            case drafts::DecodeError::not_a_draft:
                info.problem = "not_a_draft";
                break;
            case drafts::DecodeError::newer_version:
                info.problem = "newer_version";
                break;
            case drafts::DecodeError::damaged:
                info.problem = "damaged";
                break;
        }
        return info;
    }
    const drafts::Draft& draft = *decoded;
    // Only a title of the catalogue names a set; an edit pass's draft takes
    // its questions from its page.
    if (draft.page.empty() && !questions::is_title(draft.set_name)) info.problem = "bad_title";
    // Title, page and question are filled even for bad_title, so the browser can show what the
    // draft named.
    info.title = encoding::to_utf8(draft.set_name);
    info.page = draft.page;
    info.question = draft.question;
    return info;
}

}  // namespace mirevo::web
