// The wizard record's starting state and its fixed-width fields.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "record/wizard_record.h"

namespace {

using mirevo::FixedText;
using mirevo::WizardRecord;

TEST(WizardRecord, StartsEmpty) {
    const auto record = std::make_unique<WizardRecord>();
    EXPECT_TRUE(record->set_name.empty());
    EXPECT_EQ(record->q_no, 0);
    EXPECT_TRUE(record->provider_name.empty());
    EXPECT_TRUE(record->provider_url.empty());
    EXPECT_TRUE(record->design.empty());
    for (int i = 0; i <= mirevo::kQuestionCount; ++i) {
        EXPECT_TRUE(record->answers[i].empty()) << i;
        EXPECT_TRUE(record->questions[i].empty()) << i;
    }
    EXPECT_EQ(record->provider_name.width, 301u);
    EXPECT_EQ(record->questions[0].width, 1001u);
    EXPECT_EQ(record->answers.size(), 101u);
}

TEST(FixedText, AssignKeepsLimitMinusOneBytesOnACharacterBoundary) {
    FixedText<19> design;
    design.assign(std::string(30, 'x'), mirevo::kDesignLimit);
    EXPECT_EQ(design.view(), std::string(18, 'x'));
    // 17 bytes and then "ア": the character does not fit whole and is left out.
    design.assign(std::string(17, 'x') + "\x83\x41");
    EXPECT_EQ(design.view(), std::string(17, 'x'));
    design.clear();
    EXPECT_TRUE(design.empty());
    EXPECT_EQ(design.view(), "");
}

}  // namespace
