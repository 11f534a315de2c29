// Modern pages: the record comes from the JSON the page embeds; the page is
// then written again from it to prove the reading.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "html/page_texts.h"
#include "reader/reading.h"
#include "record/answer_form.h"
#include "record/page_profile.h"
#include "text/encoding.h"
#include "text/kept_bytes.h"
#include "writer/designs.h"
#include "writer/modern/modern_page.h"
#include "writer/modern/record_json.h"

namespace mirevo::reader::detail {

namespace {

using nlohmann::json;

constexpr std::string_view kRecordOpen = R"(<script type="application/json" id="mirevo-record">)";
constexpr std::string_view kRecordClose = "</script>";
constexpr std::string_view kNoindexMeta = R"(<meta name="robots" content="noindex)";

// No record this program writes comes near these: a hundred questions and
// answers of a thousand bytes, every byte at its widest in JSON (\u0001).
constexpr std::size_t kMaxRecordBytes = 2 * 1024 * 1024;
constexpr std::size_t kMaxRecordDepth = 8;
constexpr std::size_t kMaxRecordValues = 4096;

std::optional<std::string> string_at(const json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Whether the record's JSON has the size and shape of one this program could
// have written, told in one pass before it is parsed: nesting and the number
// of values are what make parsing slow or large.
bool record_shaped(std::string_view text) {
    if (text.size() > kMaxRecordBytes) return false;
    std::size_t depth = 0, values = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') depth -= depth > 0;
        if (c == '[' || c == '{' || c == ',') ++values;
        if (depth > kMaxRecordDepth || values > kMaxRecordValues) return false;
    }
    return true;
}

// A text of the record in Shift-JIS, as the record holds it, unless it is
// longer than the writer ever writes.
class Texts {
public:
    std::string take(const std::string& utf8, std::size_t limit, std::string name) {
        return checked(encoding::to_sjis_keeping_bytes(utf8), limit, std::move(name));
    }
    std::string checked(std::string sjis, std::size_t limit, std::string name) {
        if (sjis.size() > limit && !failure_) failure_ = fail(Reason::too_long, 0, std::move(name));
        return sjis;
    }
    const std::optional<ReadFailure>& failure() const { return failure_; }

private:
    std::optional<ReadFailure> failure_;
};

// Format 1: the record's own texts.
bool fill_items_v1(const json& items, WizardRecord& record, Texts& texts) {
    for (int i = 1; i <= kQuestionCount; ++i) {
        const json& item = items[std::size_t(i - 1)];
        const auto question = string_at(item, "question");
        const auto answer = string_at(item, "answer");
        if (!question || !answer) return false;
        const std::string number = " " + std::to_string(i);
        record.questions[i].assign(texts.take(*question, kSlotWidth - 1, "question" + number));
        record.answers[i].assign(texts.take(*answer, kAnswerLimit - 1, "answer" + number));
    }
    return true;
}

// Format 2: each question's lead and text, and each answer as typed.
bool fill_items_v2(const json& items, WizardRecord& record, Texts& texts) {
    for (int i = 1; i <= kQuestionCount; ++i) {
        const json& item = items[std::size_t(i - 1)];
        const auto lead = string_at(item, "lead");
        const auto question = string_at(item, "question");
        const auto answer = string_at(item, "answer");
        if (!lead || !question || !answer) return false;
        const std::string number = " " + std::to_string(i);
        const writer::QuestionParts parts{encoding::to_sjis_keeping_bytes(*lead),
                                          encoding::to_sjis_keeping_bytes(*question)};
        record.questions[i].assign(
            texts.checked(writer::question_of(parts), kSlotWidth - 1, "question" + number));
        record.answers[i].assign(texts.checked(answer_to_record_keeping_bytes(*answer),
                                               kAnswerLimit - 1, "answer" + number));
        keep_typed(record, i, *answer);
    }
    return true;
}

bool fill_items(const json& items, long long format, WizardRecord& record, Texts& texts) {
    if (!items.is_array() || items.size() != kQuestionCount) return false;
    return format == 1 ? fill_items_v1(items, record, texts) : fill_items_v2(items, record, texts);
}

bool fill_profile(const json& profile, PageProfile& into) {
    const auto name = string_at(profile, "name");
    const auto bio = string_at(profile, "bio");
    const auto url = string_at(profile, "url");
    if (!name || !bio || !url) return false;
    into = {*name, *bio, *url};
    return true;
}

// A profile the writer would not write: too long, or not one line.
std::optional<ReadFailure> profile_failure(const PageProfile& profile) {
    const std::optional<ProfileProblem> problem = profile_problem(profile);
    if (!problem) return std::nullopt;
    switch (*problem) {
        case ProfileProblem::name_too_long:
            return fail(Reason::too_long, 0, "name");
        case ProfileProblem::bio_too_long:
            return fail(Reason::too_long, 0, "bio");
        case ProfileProblem::url_too_long:
            return fail(Reason::too_long, 0, "page address");
        case ProfileProblem::line_break:
        case ProfileProblem::not_web:
            break;
    }
    return fail(Reason::not_readable);
}

struct Embedded {
    WizardRecord record;
    std::string generator;
    long long format = 0;
};

Result<Embedded, Reason> embedded_record(std::string_view page) {
    const std::size_t open = page.find(kRecordOpen);
    const std::size_t start = open + kRecordOpen.size();
    const std::size_t close = page.find(kRecordClose, start);
    if (close == std::string_view::npos) return fail(Reason::not_readable);
    const std::string_view text = page.substr(start, close - start);
    if (!record_shaped(text)) return fail(Reason::not_readable);
    const json data = json::parse(text.begin(), text.end(), nullptr, false);
    if (data.is_discarded() || !data.is_object()) return fail(Reason::not_readable);
    const auto format = data.find("format");
    if (format == data.end() || !format->is_number_integer()) return fail(Reason::not_readable);
    const long long version = format->get<long long>();
    if (version > writer::kRecordFormat) return fail(Reason::newer_version);
    if (version < 1) return fail(Reason::not_readable);

    Embedded embedded;
    WizardRecord& record = embedded.record;
    const auto generator = string_at(data, "generator");
    const auto title = string_at(data, "title");
    const auto design = string_at(data, "design");
    const auto provider = data.find("provider");
    if (!generator || !title || !design || provider == data.end()) {
        return fail(Reason::not_readable);
    }
    const auto name = string_at(*provider, "name");
    const auto url = string_at(*provider, "url");
    const auto items = data.find("items");
    Texts texts;
    if (!name || !url || items == data.end() || !fill_items(*items, version, record, texts)) {
        return fail(Reason::not_readable);
    }
    embedded.generator = *generator;
    embedded.format = version;
    record.set_name = texts.take(*title, kMaxTitleBytes, "title");
    // Format 2 holds the provider's lines without the line ends the set file gave them.
    const auto provider_line = [&](const std::string& text, const char* field) {
        std::string line = encoding::to_sjis_keeping_bytes(text);
        if (version >= 2) line = writer::line_of(line);
        return texts.checked(std::move(line), kProviderWidth - 1, field);
    };
    record.provider_name.assign(provider_line(*name, "provider name"));
    record.provider_url.assign(provider_line(*url, "provider address"));
    if (texts.failure()) return *texts.failure();
    // A design of a later version would be written as the first one: the
    // page would be lost without a word.
    const std::string design_sjis = encoding::to_sjis(*design);
    if (!writer::find_design(design_sjis)) {
        return fail(Reason::unknown_design, 0, reader::detail::shown_line(*design));
    }
    record.design.assign(design_sjis, kDesignLimit);
    record.edition = Edition::modern;
    record.noindex = page.find(kNoindexMeta) != std::string_view::npos;
    if (const auto profile = data.find("profile"); profile != data.end()) {
        if (!fill_profile(*profile, record.profile)) return fail(Reason::not_readable);
        if (auto failure = profile_failure(record.profile)) return *failure;
    }
    const auto skip_empty = data.find("skip_empty");
    record.skip_empty =
        skip_empty != data.end() && skip_empty->is_boolean() && skip_empty->get<bool>();
    return embedded;
}

std::vector<std::string> item_ids() {
    std::vector<std::string> ids;
    for (int i = 1; i <= kQuestionCount; ++i) ids.push_back("q" + std::to_string(i));
    return ids;
}

// A page from an earlier version is written differently, so only what a
// reader sees is compared: the title and the hundred items.
std::optional<Difference> first_seen_difference(std::string_view page, std::string_view written) {
    static const std::vector<std::string> ids = item_ids();
    const html::PageTexts seen = html::page_texts(page, ids, "</ol>");
    const html::PageTexts meant = html::page_texts(written, ids, "</ol>");
    if (!seen.title || !meant.title || seen.title->text != meant.title->text) {
        return first_difference(page, written, false);
    }
    for (std::size_t i = 0; i < meant.items.size(); ++i) {
        // An item missing, or too large to parse: where the bytes part.
        if (i == seen.items.size()) return first_difference(page, written, false);
        if (seen.items[i].text != meant.items[i].text) {
            return Difference{seen.items[i].line, shown_line(seen.items[i].text)};
        }
    }
    if (meant.items.size() != ids.size()) return first_difference(page, written, false);
    return std::nullopt;
}

}  // namespace

bool looks_modern(std::string_view bytes) {
    return bytes.find(kRecordOpen) != std::string_view::npos;
}

ReadResult read_modern(std::string_view bytes) {
    auto embedded = embedded_record(bytes);
    if (!embedded) return embedded.error();
    ReadPage read;
    read.record = std::move(embedded->record);
    read.encoding = writer::PageEncoding::utf8;
    const std::string page = writer::render_modern_page(read.record);
    const std::string_view written = writer::without_byte_order_mark(page);
    // A page of this version is proven byte for byte. One of an earlier
    // version, or with an earlier record format (written by the same version
    // number before the record changed), by what it shows.
    const bool this_version =
        embedded->generator == writer::kGenerator && embedded->format == writer::kRecordFormat;
    read.changed = this_version ? first_difference(bytes, written, false)
                                : first_seen_difference(bytes, written);
    return read;
}

}  // namespace mirevo::reader::detail
