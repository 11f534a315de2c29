#pragma once

// The question-and-answer screen: shows the set's questions one at a time and
// keeps the answer typed for each in the record; Next and Back store before
// they move.

#include <array>
#include <memory>
#include <string>

#include "record/wizard_record.h"
#include "widgets/dialog_template.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace mirevo::widgets {
class answer_limiter;
}  // namespace mirevo::widgets

namespace mirevo::screens {

// The controls the screen and its tests address, by template number; "次へ" is
// `ok` and "キャンセル" `cancel`.
namespace answer_ids {
enum Control : int {
    question_view = 1003,
    answer_edit = 1004,
    back = 1006,  // "戻る"
    room = 1007,  // our addition: bytes left for the answer
    jump = 1008,  // our addition: "Q 5 / 100", opens the list of questions (Ctrl+G)
};
}  // namespace answer_ids

class answer final : public widgets::TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(answer)

public:
    explicit answer(WizardRecord& record, QWidget* parent = nullptr);

    // Reads the whole set file into the record and shows question 1 with an
    // empty answer. On failure the warning has been shown and the screen must
    // not be run.
    bool load();
    // For a page opened again: the record already holds the page's questions,
    // provider and answers, so no set file is read. Takes the questions from
    // the record and shows question 1 with its answer; every answer stays.
    // Always true, so that it can stand where load() stands.
    bool use_record_questions();
    // Shows `question` with its answer from the record (going on from a draft).
    void go_to(int question);
    // The pass as it stands on screen: the record with the answer being typed.
    std::unique_ptr<WizardRecord> on_screen() const;

    // "次へ": stores the answer and shows the next question; on question 100
    // it stores the last answer and ends the screen.
    void accept() override;
    // Cancel, Escape and the close box: ends the screen only when the user
    // confirms.
    void reject() override;

signals:
    // The pass so far, the answer being typed included: after "次へ" and
    // "戻る", and once typing has paused for a while.
    void draft_changed(const mirevo::WizardRecord& draft);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void take_questions();
    void back();
    // The list of questions; going to the one chosen there stores the answer
    // on screen first, as "次へ" and "戻る" do.
    void open_jump_list();
    void jump_to(int question);
    void store_answer(int slot);
    void show_question();
    void report_draft();

    WizardRecord& record_;
    // Display texts of the questions (Shift-JIS, escapes as CR LF); slot 0 unused.
    std::array<std::string, kQuestionCount + 1> disp_q_;
    QPlainTextEdit* q_view_;
    QPlainTextEdit* a_edit_;
    QLabel* room_label_;
    QPushButton* jump_button_;
    widgets::answer_limiter* limiter_;
    QTimer* typing_paused_;
};

}  // namespace mirevo::screens
