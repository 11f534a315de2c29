// Classic pages: the page is matched against a skeleton of each design (the
// design's page written with a marker in place of every text from the
// record), the texts between the markers' neighbours are taken back into a
// record, and the record is written again to prove the reading.

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "reader/reading.h"
#include "text/encoding.h"
#include "text/sjis.h"
#include "writer/designs.h"
#include "writer/page_encoding.h"
#include "writer/page_render.h"

namespace mirevo::reader::detail {

namespace {

using writer::PageEncoding;

// A marker is \x01, a kind letter, three digits and \x01: bytes that pass
// through the writer untouched and that no design's own text holds. A
// question's marker has four \x02 bytes before it in the record, standing for
// the lead that the table designs cut off.
constexpr char kMarkerEdge = '\x01';
constexpr std::size_t kMarkerBytes = 6;
constexpr std::string_view kLeadStandIn = "\x02\x02\x02\x02";
constexpr std::string_view kBreakTag = "<br>";

enum class Kind : char {
    set_name = 'S',
    provider_name = 'N',
    provider_url = 'U',
    question = 'Q',
    answer = 'A',
};

struct Field {
    Kind kind;
    int index;           // question number; 0 for the others
    bool whole;          // a question with its lead (every family but the table)
    std::string next;    // the whole text between this field and the next (or the end)
    std::string before;  // where the field's text starts: the end of the text before it
    std::string after;   // where it ends: the start of the text after it
};

struct Skeleton {
    std::string head;  // the text before the first field
    std::vector<Field> fields;
};

std::string marker(Kind kind, int index) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", index);
    return std::string(1, kMarkerEdge) + static_cast<char>(kind) + digits + kMarkerEdge;
}

WizardRecord marker_record(int design) {
    WizardRecord record;
    record.set_name = marker(Kind::set_name, 0);
    record.provider_name.assign(marker(Kind::provider_name, 0));
    record.provider_url.assign(marker(Kind::provider_url, 0));
    for (int i = 1; i <= kQuestionCount; ++i) {
        record.questions[i].assign(std::string(kLeadStandIn) + marker(Kind::question, i));
        record.answers[i].assign(marker(Kind::answer, i));
    }
    if (design >= 0) record.design.assign(writer::design_name_sjis(design));
    return record;
}

// The end of the text before a field that finds where the field starts: the
// part of its last line before the field, or the line end when the field
// starts a line.
std::string_view start_anchor(std::string_view literal) {
    const std::size_t line_end = literal.rfind('\n');
    if (line_end == std::string_view::npos) return literal;
    if (line_end + 1 == literal.size()) return literal.substr(line_end);
    return literal.substr(line_end + 1);
}

// The start of the text after a field that finds where the field ends: up to
// and with its first line end.
std::string_view end_anchor(std::string_view literal) {
    const std::size_t line_end = literal.find('\n');
    return line_end == std::string_view::npos ? literal : literal.substr(0, line_end + 1);
}

Skeleton skeleton_of(int design) {
    const std::string marked = writer::render_page(marker_record(design));
    const std::string_view page = marked;
    Skeleton skeleton;
    std::size_t literal_start = 0;
    std::optional<Field> pending;
    for (std::size_t at = page.find(kMarkerEdge); at != std::string_view::npos;
         at = page.find(kMarkerEdge, at)) {
        const auto kind = static_cast<Kind>(page[at + 1]);
        const int index = std::stoi(std::string(page.substr(at + 2, 3)));
        const bool whole =
            kind == Kind::question && at >= kLeadStandIn.size() &&
            page.substr(at - kLeadStandIn.size(), kLeadStandIn.size()) == kLeadStandIn;
        const std::size_t field_start = whole ? at - kLeadStandIn.size() : at;
        const std::string_view literal = page.substr(literal_start, field_start - literal_start);
        if (pending) {
            pending->next = literal;
            pending->after = std::string(end_anchor(literal));
            skeleton.fields.push_back(*pending);
        } else {
            skeleton.head = literal;
        }
        pending = Field{kind, index, whole, {}, std::string(start_anchor(literal)), {}};
        at += kMarkerBytes;
        literal_start = at;
    }
    if (pending) {
        pending->next = page.substr(literal_start);
        pending->after = std::string(end_anchor(pending->next));
        skeleton.fields.push_back(*pending);
    }
    return skeleton;
}

constexpr int kNoDesign = writer::kDesignCount;  // the page of only the head rows

const std::array<Skeleton, writer::kDesignCount + 1>& skeletons() {
    static const auto all = [] {
        std::array<Skeleton, writer::kDesignCount + 1> made;
        for (int design = 0; design < writer::kDesignCount; ++design) {
            made[design] = skeleton_of(design);
        }
        made[kNoDesign] = skeleton_of(-1);
        return made;
    }();
    return all;
}

// The text of each field in a page as written: the design's own text runs
// unchanged between the fields. Nothing when it does not.
std::optional<std::vector<std::string_view>> match_fields(std::string_view page,
                                                          const Skeleton& skeleton) {
    if (!page.starts_with(skeleton.head)) return std::nullopt;
    std::vector<std::string_view> texts;
    texts.reserve(skeleton.fields.size());
    std::size_t start = skeleton.head.size();
    for (const Field& field : skeleton.fields) {
        const std::size_t end = page.find(field.next, start);
        if (end == std::string_view::npos) return std::nullopt;
        texts.push_back(page.substr(start, end - start));
        start = end + field.next.size();
    }
    return texts;
}

// The text of each field in a page changed by hand: each found in turn between
// the ends of the lines around it. Nothing when a field's neighbours are gone.
std::optional<std::vector<std::string_view>> find_fields(std::string_view page,
                                                         const Skeleton& skeleton) {
    std::vector<std::string_view> texts;
    texts.reserve(skeleton.fields.size());
    std::size_t from = 0;
    for (const Field& field : skeleton.fields) {
        const std::size_t anchor = page.find(field.before, from);
        if (anchor == std::string_view::npos) return std::nullopt;
        const std::size_t start = anchor + field.before.size();
        const std::size_t end = field.after.empty() ? page.size() : page.find(field.after, start);
        if (end == std::string_view::npos) return std::nullopt;
        texts.push_back(page.substr(start, end - start));
        from = end;
    }
    return texts;
}

std::string question_lead(int index) {
    char lead[8];
    std::snprintf(lead, sizeof lead, "%03d.", index);
    return lead;
}

// A field's text as the record holds it.
std::string record_text(const Field& field, std::string_view page_text) {
    // The writer turns each line feed of a text into CR LF, as it does its own.
    const std::string text = sjis::replace_all(page_text, "\r\n", "\n");
    switch (field.kind) {
        case Kind::answer:
            return sjis::replace_all(text, kBreakTag, "\r\n");
        case Kind::question:
            return sjis::replace_all(text, kBreakTag, sjis::kLineBreakEscape);
        default:
            return text;
    }
}

// What the record can hold of each field: the most the writer ever writes.
struct FieldLimit {
    Kind kind;
    std::size_t bytes;
    const char* name;
};
constexpr FieldLimit kFieldLimits[] = {
    {Kind::set_name, kMaxTitleBytes, "title"},
    {Kind::provider_name, kProviderWidth - 1, "provider name"},
    {Kind::provider_url, kProviderWidth - 1, "provider address"},
    {Kind::question, kSlotWidth - 1, "question"},
    {Kind::answer, kAnswerLimit - 1, "answer"},
};

// The first field longer than the record keeps, so that nothing is cut on
// the way in.
std::optional<ReadFailure> too_long(const Skeleton& skeleton,
                                    const std::vector<std::string_view>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Field& field = skeleton.fields[i];
        for (const FieldLimit& limit : kFieldLimits) {
            if (limit.kind != field.kind || texts[i].size() <= limit.bytes) continue;
            // Line ends and <br> take fewer bytes in the record: measure it there.
            if (record_text(field, texts[i]).size() <= limit.bytes) continue;
            std::string name = limit.name;
            if (field.index > 0) name += " " + std::to_string(field.index);
            return fail(Reason::too_long, 0, name);
        }
    }
    return std::nullopt;
}

// The page's record as it reads in one design; a UTF-8 page stays UTF-8 when
// written back.
ReadPage record_from(const Skeleton& skeleton, const std::vector<std::string_view>& texts,
                     int design, PageEncoding encoding) {
    ReadPage read;
    read.encoding = encoding;
    WizardRecord& record = read.record;
    record.classic_utf8 = encoding == PageEncoding::utf8;
    bool title_seen = false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Field& field = skeleton.fields[i];
        const std::string text = record_text(field, texts[i]);
        switch (field.kind) {
            case Kind::set_name:
                if (!title_seen) record.set_name = text;
                title_seen = true;
                break;
            case Kind::provider_name:
                record.provider_name.assign(text);
                break;
            case Kind::provider_url:
                record.provider_url.assign(text);
                break;
            case Kind::answer:
                record.answers[field.index].assign(text, kAnswerLimit);
                break;
            case Kind::question: {
                std::string question = text;
                if (!field.whole) {
                    if (question.empty()) {
                        read.empty_questions.push_back(field.index);
                    } else {
                        question = question_lead(field.index) + question;
                    }
                }
                record.questions[field.index].assign(question);
                break;
            }
        }
    }
    if (design < writer::kDesignCount) record.design.assign(writer::design_name_sjis(design));
    return read;
}

// A UTF-8 page is the Shift-JIS page converted, with its declaration line
// after <HEAD>; taken back to Shift-JIS without that line.
std::optional<std::string> sjis_of_utf8_page(std::string_view page) {
    const std::string declaration = std::string(writer::kUtf8Declaration) + "\r\n";
    const std::size_t at = page.find(declaration);
    if (at == std::string_view::npos) return std::nullopt;
    std::string without(page.substr(0, at));
    without += page.substr(at + declaration.size());
    return encoding::to_sjis(without);
}

// The page the record writes, as read_page compares it: without its byte
// order mark.
std::string written_page(const WizardRecord& record, PageEncoding encoding) {
    const std::string page = writer::encode_page(writer::render_page(record), encoding);
    return std::string(writer::without_byte_order_mark(page));
}

struct Candidate {
    ReadPage read;
    std::size_t first_line = 0;  // later is nearer
    std::size_t shared = 0;
};

}  // namespace

ReadResult read_classic(std::string_view bytes) {
    const std::optional<std::string> converted = sjis_of_utf8_page(bytes);
    const PageEncoding encoding = converted ? PageEncoding::utf8 : PageEncoding::shift_jis;
    const std::string_view sjis_page = converted ? std::string_view(*converted) : bytes;

    for (int design = 0; design <= kNoDesign; ++design) {
        const Skeleton& skeleton = skeletons()[design];
        const auto texts = match_fields(sjis_page, skeleton);
        if (!texts || too_long(skeleton, *texts)) continue;
        ReadPage read = record_from(skeleton, *texts, design, encoding);
        if (written_page(read.record, encoding) == bytes) return read;
    }

    // Only the designs' own rows tell a page of this program: a page of the
    // head rows alone that is not exactly such a page could be any page.
    std::optional<Candidate> best;
    std::optional<ReadFailure> overlong;
    for (int design = 0; design < kNoDesign; ++design) {
        const Skeleton& skeleton = skeletons()[design];
        const auto texts = find_fields(sjis_page, skeleton);
        if (!texts) continue;
        if (auto failure = too_long(skeleton, *texts)) {
            if (!overlong) overlong = std::move(failure);
            continue;
        }
        ReadPage read = record_from(skeleton, *texts, design, encoding);
        const std::string written = written_page(read.record, encoding);
        read.changed = first_difference(bytes, written, encoding == PageEncoding::shift_jis);
        if (!read.changed) return read;
        Candidate candidate{std::move(read), 0, shared_lines(bytes, written)};
        candidate.first_line = candidate.read.changed->line;
        if (!best || candidate.first_line > best->first_line ||
            (candidate.first_line == best->first_line && candidate.shared > best->shared)) {
            best = std::move(candidate);
        }
    }
    if (best) return std::move(best->read);
    if (overlong) return std::move(*overlong);
    return fail(Reason::not_readable);
}

}  // namespace mirevo::reader::detail
