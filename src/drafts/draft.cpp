#include "drafts/draft.h"

#include <algorithm>
#include <string_view>

#include "record/answer_form.h"

namespace mirevo::drafts {

namespace {

// FNV-1a 64, continued over several texts; each ends in a byte no text holds.
void hash_in(std::uint64_t& hash, std::string_view bytes) {
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    hash ^= 0xff;  // never a byte of Shift-JIS text
    hash *= 0x100000001b3ULL;
}

}  // namespace

Draft draft_of(const WizardRecord& record) {
    Draft draft;
    draft.set_name = record.set_name;
    draft.question = std::clamp<int>(record.q_no, 1, kQuestionCount);
    for (int slot = 1; slot <= kQuestionCount; ++slot) {
        draft.answers[slot] = record.answers[slot].view();
        if (const auto typed = kept_typed(record, slot)) draft.typed[slot] = *typed;
    }
    draft.design = record.design.view();
    // The classic page is the empty name, which every draft from before the
    // editions has.
    draft.edition =
        record.edition == Edition::classic ? std::string_view() : edition_name(record.edition);
    draft.page = record.page;
    draft.questions_fingerprint = questions_fingerprint(record);
    draft.profile = record.profile;
    return draft;
}

void put_into(const Draft& draft, WizardRecord& record) {
    record.set_name = draft.set_name;
    record.q_no = draft.question;
    for (int slot = 1; slot <= kQuestionCount; ++slot) {
        record.answers[slot].assign(draft.answers[slot], kAnswerLimit);
        keep_typed(record, slot, draft.typed[slot]);
    }
    record.design.assign(draft.design, kDesignLimit);
    // An edition this version does not know is the classic page, which it can write.
    record.edition = edition_named(draft.edition).value_or(Edition::classic);
    record.page = draft.page;
    record.profile = draft.profile;
}

std::uint64_t questions_fingerprint(const WizardRecord& record) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    hash_in(hash, record.provider_name.view());
    hash_in(hash, record.provider_url.view());
    for (int slot = 1; slot <= kQuestionCount; ++slot) hash_in(hash, record.questions[slot].view());
    return hash == 0 ? 1 : hash;  // 0 means "not known"
}

}  // namespace mirevo::drafts
