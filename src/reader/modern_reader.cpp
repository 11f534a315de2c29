// Modern pages: the record comes from the JSON the page embeds; the page is
// then written again from it to prove the reading.

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "html/page_texts.h"
#include "reader/reading.h"
#include "text/encoding.h"
#include "writer/designs.h"
#include "writer/modern/modern_page.h"
#include "writer/modern/record_json.h"

namespace mirevo::reader::detail {

namespace {

using nlohmann::json;

constexpr std::string_view kRecordOpen = R"(<script type="application/json" id="mirevo-record">)";
constexpr std::string_view kRecordClose = "</script>";
constexpr std::string_view kNoindexMeta = R"(<meta name="robots" content="noindex)";

std::optional<std::string> string_at(const json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The record's texts are Shift-JIS; the page holds them in UTF-8.
std::string sjis(const std::string& utf8) {
    return encoding::to_sjis(utf8);
}

bool fill_items(const json& items, WizardRecord& record) {
    if (!items.is_array() || items.size() != kQuestionCount) return false;
    for (int i = 1; i <= kQuestionCount; ++i) {
        const json& item = items[std::size_t(i - 1)];
        const auto question = string_at(item, "question");
        const auto answer = string_at(item, "answer");
        if (!question || !answer) return false;
        record.questions[i].assign(sjis(*question));
        record.answers[i].assign(sjis(*answer), kAnswerLimit);
    }
    return true;
}

struct Embedded {
    WizardRecord record;
    std::string generator;
};

std::variant<Embedded, Failure> embedded_record(std::string_view page) {
    const std::size_t open = page.find(kRecordOpen);
    const std::size_t start = open + kRecordOpen.size();
    const std::size_t close = page.find(kRecordClose, start);
    if (close == std::string_view::npos) return Failure::not_readable;
    const json data = json::parse(page.begin() + start, page.begin() + close, nullptr, false);
    if (data.is_discarded() || !data.is_object()) return Failure::not_readable;
    const auto format = data.find("format");
    if (format == data.end() || !format->is_number_integer()) return Failure::not_readable;
    if (format->get<long long>() > writer::kRecordFormat) return Failure::newer_version;

    Embedded embedded;
    WizardRecord& record = embedded.record;
    const auto generator = string_at(data, "generator");
    const auto title = string_at(data, "title");
    const auto design = string_at(data, "design");
    const auto provider = data.find("provider");
    if (!generator || !title || !design || provider == data.end()) return Failure::not_readable;
    const auto name = string_at(*provider, "name");
    const auto url = string_at(*provider, "url");
    const auto items = data.find("items");
    if (!name || !url || items == data.end() || !fill_items(*items, record)) {
        return Failure::not_readable;
    }
    embedded.generator = *generator;
    record.set_name = sjis(*title);
    record.provider_name.assign(sjis(*name));
    record.provider_url.assign(sjis(*url));
    record.design.assign(sjis(*design), kDesignLimit);
    record.edition = Edition::modern;
    record.noindex = page.find(kNoindexMeta) != std::string_view::npos;
    return embedded;
}

std::set<std::string> item_ids() {
    std::set<std::string> ids;
    for (int i = 1; i <= kQuestionCount; ++i) ids.insert("q" + std::to_string(i));
    return ids;
}

// A page from an earlier version is written differently, so only what a
// reader sees is compared: the title and the hundred items.
std::optional<Difference> first_seen_difference(std::string_view page, std::string_view written) {
    static const std::set<std::string> ids = item_ids();
    const html::PageTexts seen = html::page_texts(page, ids);
    const html::PageTexts meant = html::page_texts(written, ids);
    if (seen.title != meant.title) {
        return first_difference(page, written, false);
    }
    for (int i = 1; i <= kQuestionCount; ++i) {
        const std::string id = "q" + std::to_string(i);
        const auto in_page = seen.by_id.find(id);
        const auto in_record = meant.by_id.find(id);
        if (in_page == seen.by_id.end()) return first_difference(page, written, false);
        if (in_record == meant.by_id.end() || in_page->second.text != in_record->second.text) {
            return Difference{in_page->second.line, shown_line(in_page->second.text)};
        }
    }
    return std::nullopt;
}

}  // namespace

bool looks_modern(std::string_view bytes) {
    return bytes.find(kRecordOpen) != std::string_view::npos;
}

ReadResult read_modern(std::string_view bytes) {
    auto embedded = embedded_record(bytes);
    if (const Failure* failure = std::get_if<Failure>(&embedded)) return *failure;
    Embedded& found = std::get<Embedded>(embedded);
    ReadPage read;
    read.record = std::move(found.record);
    read.encoding = writer::PageEncoding::utf8;
    const std::string written = writer::render_modern_page(read.record);
    read.changed = found.generator == writer::kGenerator ? first_difference(bytes, written, false)
                                                         : first_seen_difference(bytes, written);
    return read;
}

}  // namespace mirevo::reader::detail
