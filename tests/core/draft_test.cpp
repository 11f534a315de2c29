// Drafts of a pass: what is saved comes back byte for byte, and anything but
// a whole draft of this program is refused without touching the record.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "record/draft.h"
#include "support/support.h"

namespace mirevo {
namespace {

using draft::DecodeError;

std::unique_ptr<WizardRecord> sample_draft() {
    auto record = std::make_unique<WizardRecord>();
    record->set_name = test::sjis("詩人さんに１００の質問");
    record->q_no = 56;
    record->design.assign(test::sjis("テンプレ2(緑版)"));
    record->answers[1].assign(test::sjis("一行目\r\n二行目"));
    record->answers[2].assign(std::string("NUL\0inside", 10));  // kept as held up to the NUL
    record->answers[55].assign("end\n");
    record->answers[100].assign(std::string(999, 'x'));
    record->provider_name.assign("not part of a draft");
    return record;
}

TEST(Draft, RoundTripsTheTitleQuestionAnswersAndDesign) {
    const auto saved = sample_draft();
    auto read = std::make_unique<WizardRecord>();
    read->answers[3].assign("left from an earlier pass");
    ASSERT_EQ(draft::decode(draft::encode(*saved), *read), DecodeError::none);
    EXPECT_EQ(read->set_name, saved->set_name);
    EXPECT_EQ(read->q_no, 56);
    EXPECT_EQ(read->design.view(), saved->design.view());
    for (int slot = 1; slot <= kQuestionCount; ++slot) {
        EXPECT_EQ(read->answers[slot].view(), saved->answers[slot].view()) << slot;
    }
    EXPECT_TRUE(read->provider_name.empty());
}

TEST(Draft, RefusesWhatIsNotAWholeDraft) {
    const std::string whole = draft::encode(*sample_draft());
    std::string changed = whole;
    changed[changed.find("end\n") + 1] = 'E';  // an answer's byte, checksum unchanged
    std::string out_of_range = whole;
    out_of_range.replace(out_of_range.find("question 56"), 11, "question 101");

    const struct {
        const char* name;
        std::string bytes;
        DecodeError error;
    } cases[] = {
        {"empty", "", DecodeError::not_a_draft},
        {"another file", "<HTML>\r\n", DecodeError::not_a_draft},
        {"newer version", "mirevo-draft 2\nwhatever follows\n", DecodeError::newer_version},
        {"cut short", whole.substr(0, whole.size() / 2), DecodeError::damaged},
        {"no end line", whole.substr(0, whole.find("end ")), DecodeError::damaged},
        {"last byte gone", whole.substr(0, whole.size() - 1), DecodeError::damaged},
        {"a byte changed", changed, DecodeError::damaged},
        {"question out of range", out_of_range, DecodeError::damaged},
        {"bytes after the end", whole + "x", DecodeError::damaged},
        {"zeros of a torn write", std::string(4096, '\0'), DecodeError::not_a_draft},
    };
    for (const auto& c : cases) {
        auto record = sample_draft();
        record->q_no = 7;
        EXPECT_EQ(draft::decode(c.bytes, *record), c.error) << c.name;
        EXPECT_EQ(record->q_no, 7) << c.name << ": the record is untouched";
    }
}

}  // namespace
}  // namespace mirevo
