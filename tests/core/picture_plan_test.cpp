// The plan of the share pictures, fed fixed measures as either edition's text
// measuring would give them: what goes on which picture, where, and how tall
// a single picture is cut.

#include "share/picture_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mirevo::share {
namespace {

// The framed family: no table cells, answers closed by a dotted edge.
const FamilyLook& framed() {
    return look_of(writer::Family::framed);
}

PlanItem item(int number, int question_lines, int answer_lines) {
    return {number, {question_lines, 56}, {answer_lines, 58}};
}

std::vector<int> questions_on(const Sheet& sheet) {
    std::vector<int> numbers;
    for (const Piece& piece : sheet.pieces) numbers.push_back(piece.question);
    return numbers;
}

TEST(PicturePlan, ASetThatFitsIsOnePictureCutToItsContent) {
    const Measure measure{framed()};
    const std::vector<PlanItem> items = {item(1, 1, 1), item(2, 1, 2)};
    const std::vector<Sheet> sheets = plan_sheets(measure, items, 80, 60);
    ASSERT_EQ(sheets.size(), 1u);
    const Sheet& sheet = sheets[0];
    EXPECT_TRUE(sheet.title);
    EXPECT_TRUE(sheet.credit);
    EXPECT_EQ(questions_on(sheet), (std::vector<int>{1, 2}));
    // Under the title and its gap; each piece a question box and an answer box.
    const Piece& first = sheet.pieces[0];
    EXPECT_EQ(first.top, kTop + 80 + kTitleGap);
    const int question_box = 2 * framed().question.pad_y + 56;
    const int answer_box = 2 * framed().answer.pad_y + 58;
    EXPECT_EQ(first.height, question_box + answer_box);
    EXPECT_EQ(sheet.pieces[1].top, first.top + first.height + framed().item_gap);
    EXPECT_EQ(sheet.pieces[1].answer_lines, (LineRange{0, 2}));
    const int end_of_answers = sheet.pieces[1].top + sheet.pieces[1].height;
    EXPECT_EQ(sheet.credit_top, end_of_answers + measure.frame_bottom() + kCreditGap);
    EXPECT_EQ(sheet.height, std::max(kMinHeight, sheet.credit_top + 60 + kFootArea));

    // A short one is never cut below the widest picture a feed shows whole.
    EXPECT_EQ(plan_sheets(measure, {item(1, 1, 0)}, 0, 0)[0].height, kMinHeight);
}

TEST(PicturePlan, AQuestionThatDoesNotFitMovesWholeToTheNextPicture) {
    const Measure measure{framed()};
    // Each is a question box of one line and an answer box of three: three fit a picture.
    std::vector<PlanItem> items;
    for (int n = 1; n <= 7; ++n) items.push_back(item(n, 1, 3));
    const std::vector<Sheet> sheets = plan_sheets(measure, items, 0, 0);
    ASSERT_EQ(sheets.size(), 3u);
    for (const Sheet& sheet : sheets) {
        EXPECT_EQ(sheet.height, kMaxHeight) << "several pictures share one height";
        for (const Piece& piece : sheet.pieces) {
            EXPECT_EQ(piece.answer_lines, (LineRange{0, 3})) << "never split";
            EXPECT_LE(piece.top + piece.height + measure.frame_bottom(), kContentBottom);
        }
    }
    EXPECT_EQ(questions_on(sheets[0]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(questions_on(sheets[1]), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(questions_on(sheets[2]), (std::vector<int>{7}));
    EXPECT_EQ(sheets[1].pieces[0].top, kTop);
}

TEST(PicturePlan, AnAnswerTallerThanAPictureRunsOnLineByLine) {
    const Measure measure{framed()};
    // 40 answer lines: more than two pictures hold; it starts under item 1.
    const std::vector<Sheet> sheets = plan_sheets(measure, {item(1, 1, 2), item(2, 2, 40)}, 0, 0);
    ASSERT_EQ(sheets.size(), 3u);
    int next_line = 0;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const Piece& piece = sheets[i].pieces.back();
        EXPECT_EQ(piece.question, 2);
        // The question heads the first part only; the answer carries on where it stopped.
        EXPECT_EQ(piece.question_lines.count, i == 0 ? 2 : 0) << i;
        EXPECT_EQ(piece.answer_lines.first, next_line) << i;
        next_line += piece.answer_lines.count;
        EXPECT_LE(piece.top + piece.height + measure.frame_bottom(), kContentBottom) << i;
    }
    EXPECT_EQ(next_line, 40);

    // With no room for its question and three answer lines, it starts on the next picture.
    std::vector<PlanItem> items;
    for (int n = 1; n <= 3; ++n) items.push_back(item(n, 1, 3));
    items.push_back(item(4, 1, 40));
    const std::vector<Sheet> later = plan_sheets(measure, items, 0, 0);
    EXPECT_EQ(questions_on(later[0]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(later[1].pieces[0].question_lines, (LineRange{0, 1}));
}

TEST(PicturePlan, TheTitleAndTheCreditNeverStandAlone) {
    const Measure measure{framed()};
    // Too tall for the room under the title, short enough for a fresh picture:
    // it runs on under the title rather than leave it alone.
    const std::vector<Sheet> under_title = plan_sheets(measure, {item(1, 1, 15)}, 300, 0);
    ASSERT_EQ(under_title.size(), 2u);
    EXPECT_EQ(questions_on(under_title[0]), std::vector<int>{1});
    EXPECT_EQ(under_title[1].pieces[0].question_lines.count, 0);

    // A full last picture: the credit takes its last question along.
    std::vector<PlanItem> items;
    for (int n = 1; n <= 3; ++n) items.push_back(item(n, 1, 3));
    const std::vector<Sheet> with_credit = plan_sheets(measure, items, 0, 200);
    ASSERT_EQ(with_credit.size(), 2u);
    EXPECT_EQ(questions_on(with_credit[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(questions_on(with_credit[1]), std::vector<int>{3});
    EXPECT_TRUE(with_credit[1].credit);
    EXPECT_EQ(with_credit[1].pieces[0].top, kTop);
}

TEST(PicturePlan, TheTableFamilyLeavesRoomForItsCellsAndHairlines) {
    const Measure table{look_of(writer::Family::table)};
    const FamilyLook& look = table.look;
    EXPECT_EQ(table.box_left(), kSide + look.hairline + look.cell_width + look.hairline);
    EXPECT_EQ(table.answer_width(),
              kSide + kContentWidth - look.hairline - table.box_left() - 2 * look.answer.pad_x);
    const Measure star{look_of(writer::Family::star)};
    EXPECT_EQ(star.question_width(40), star.question_width(0) - 40);
    // The hairline between a question and its answer counts in the run's height.
    const PlanItem one = item(1, 1, 1);
    EXPECT_EQ(
        table.run_height(one, run_of(one, 0, 2)),
        table.question_height(one, {0, 1}) + look.hairline + table.answer_height(one, {0, 1}));
}

}  // namespace
}  // namespace mirevo::share
