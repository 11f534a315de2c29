#include "screens/answer.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "questions/set_file.h"
#include "record/answer_form.h"
#include "screens/jump_list.h"
#include "text/encoding.h"
#include "text/sjis.h"
#include "widgets/answer_edit.h"
#include "widgets/message_box.h"
#include "widgets/quit_question.h"
#include "widgets/read_failure.h"

namespace mirevo::screens {

using widgets::answer_limiter;
using widgets::cancel;
using widgets::confirm_quit;
using widgets::ControlKind;
using widgets::ControlSpec;
using widgets::kSubWindowCaption;
using widgets::ok;
using widgets::plain;
using widgets::report_read_failure;
using widgets::right_aligned;
using widgets::show_room_in;
using widgets::TemplateDialog;
using widgets::TemplateSpec;
namespace msgbox = widgets::msgbox;
namespace answer_text = widgets::answer_text;

namespace {

constexpr ControlSpec kControls[] = {
    {ok, ControlKind::default_button, "次へ", 83, 122, 50, 14},
    {cancel, ControlKind::button, "キャンセル", 169, 122, 50, 14},
    {answer_ids::question_view, ControlKind::read_only_text, "", 12, 6, 210, 36, plain, "質問"},
    // Between the question and the answer, in the tab order as on screen.
    {answer_ids::jump, ControlKind::button, "", 174, 50, 48, 14, plain, "質問へ移動"},
    {answer_ids::answer_edit, ControlKind::answer_edit, "", 12, 66, 210, 48, plain, "答え"},
    {0, ControlKind::label, "ここにあなたの答えを入力", 12, 54, 98, 12},
    {answer_ids::room, ControlKind::label, "", 110, 54, 60, 12, right_aligned, "残りバイト数"},
    {answer_ids::back, ControlKind::button, "戻る", 20, 122, 50, 14},
};

constexpr TemplateSpec kTemplate{kSubWindowCaption, "MS UI Gothic", 12, false, 234, 143, kControls};

constexpr int kFirstQuestion = 1;
constexpr std::size_t kAnswerMaxBytes = kAnswerLimit - 1;
// How long typing must pause before the answer being typed goes into the draft.
constexpr int kDraftPauseMs = 2000;

// Shift-JIS text with CR LF line breaks as the edits show it.
QString shown_text(std::string_view sjis_text) {
    const std::string lines = sjis::replace_all(sjis_text, "\r\n", "\n");
    return QString::fromStdString(encoding::to_utf8(lines));
}

// The edit's text into the record's slot, with the text as typed beside it.
void store_shown(WizardRecord& record, int slot, const QString& shown) {
    record.answers[slot].assign(answer_text::to_record(shown, kAnswerMaxBytes), kAnswerLimit);
    keep_typed(record, slot, shown.toStdString());
}

// The text the edit shows for the record's slot: what the user typed.
QString typed_text(const WizardRecord& record, int slot) {
    if (const auto typed = kept_typed(record, slot)) {
        return QString::fromUtf8(typed->data(), qsizetype(typed->size()));
    }
    return answer_text::from_record(record.answers[slot].view());
}

}  // namespace

answer::answer(WizardRecord& record, QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      record_(record),
      q_view_(control<QPlainTextEdit>(answer_ids::question_view)),
      a_edit_(control<QPlainTextEdit>(answer_ids::answer_edit)),
      room_label_(control<QLabel>(answer_ids::room)),
      jump_button_(control<QPushButton>(answer_ids::jump)),
      limiter_(new answer_limiter(a_edit_, kAnswerMaxBytes)),
      typing_paused_(new QTimer(this)) {
    connect(control<QPushButton>(answer_ids::back), &QPushButton::clicked, this, &answer::back);
    show_room_in(room_label_, limiter_);
    // Enter makes a line break in the answer; Ctrl+Enter goes on.
    a_edit_->installEventFilter(this);
    control<QPushButton>(ok)->setToolTip(QStringLiteral("次の質問へ (Ctrl+Enter)"));
    typing_paused_->setSingleShot(true);
    typing_paused_->setInterval(kDraftPauseMs);
    connect(typing_paused_, &QTimer::timeout, this, &answer::report_draft);
    connect(a_edit_, &QPlainTextEdit::textChanged, typing_paused_, qOverload<>(&QTimer::start));
    connect(jump_button_, &QPushButton::clicked, this, &answer::open_jump_list);
    jump_button_->setToolTip(QStringLiteral("質問の一覧から選んで移動 (Ctrl+G)"));
    // From anywhere on the screen, the answer being typed included.
    auto* jump_key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    connect(jump_key, &QShortcut::activated, this, &answer::open_jump_list);
}

bool answer::load() {
    const questions::ReadResult result = questions::read_set(record_);
    if (!result) {
        report_read_failure(this, result.error());
        return false;
    }
    take_questions();
    record_.q_no = kFirstQuestion;
    show_question();
    limiter_->set_text(QString());  // the answers were emptied with the set selection
    typing_paused_->stop();         // nothing typed yet
    return true;
}

bool answer::use_record_questions() {
    take_questions();
    record_.q_no = kFirstQuestion;
    show_question();
    return true;
}

void answer::take_questions() {
    for (int i = kFirstQuestion; i <= kQuestionCount; ++i) {
        disp_q_[i] = sjis::replace_all(record_.questions[i].view(), sjis::kLineBreakEscape, "\r\n");
    }
}

void answer::go_to(int question) {
    record_.q_no = std::clamp(question, kFirstQuestion, kQuestionCount);
    show_question();
}

void answer::accept() {
    if (record_.q_no >= kQuestionCount) {
        store_answer(kQuestionCount);
        report_draft();
        TemplateDialog::accept();
        return;
    }
    ++record_.q_no;
    store_answer(record_.q_no - 1);
    show_question();
    report_draft();
}

void answer::back() {
    if (record_.q_no <= kFirstQuestion) {
        msgbox::inform(this, QStringLiteral("これ以上戻れません。"));
        return;
    }
    --record_.q_no;
    store_answer(record_.q_no + 1);
    show_question();
    report_draft();
}

void answer::open_jump_list() {
    const std::unique_ptr<WizardRecord> shown = on_screen();
    std::vector<jump_list::Row> rows;
    rows.reserve(kQuestionCount);
    for (int i = kFirstQuestion; i <= kQuestionCount; ++i) {
        rows.push_back({shown_text(disp_q_[i]), !shown->answers[i].empty()});
    }
    jump_list list(rows, record_.q_no, this);
    const bool chosen = list.exec() == QDialog::Accepted;
    // The keys, Ctrl+G among them, come back here even where nothing hands
    // the activation back to the screen under a closed dialog.
    activateWindow();
    if (chosen) jump_to(list.chosen());
}

void answer::jump_to(int question) {
    if (question < kFirstQuestion || question > kQuestionCount) return;
    if (question == record_.q_no) {
        a_edit_->setFocus();  // already there: the answer and its undo stay as they are
        return;
    }
    store_answer(record_.q_no);
    record_.q_no = question;
    show_question();
    report_draft();
}

void answer::reject() {
    if (confirm_quit(this)) TemplateDialog::reject();
}

void answer::store_answer(int slot) {
    if (slot < kFirstQuestion || slot > kQuestionCount) return;  // slot 0 is never written
    store_shown(record_, slot, a_edit_->toPlainText());
}

void answer::show_question() {
    const int shown = record_.q_no;
    if (shown < kFirstQuestion || shown > kQuestionCount) return;
    q_view_->setPlainText(shown_text(disp_q_[shown]));
    const QString position = QStringLiteral("Q %1 / %2").arg(shown).arg(kQuestionCount);
    jump_button_->setText(position);
    // Named by what it shows, so that voice control finds it by that.
    jump_button_->setAccessibleName(position + QStringLiteral(" 質問へ移動"));
    jump_button_->setAccessibleDescription(
        QStringLiteral("いまは質問 %1 / %2。質問の一覧を開きます (Ctrl+G)")
            .arg(shown)
            .arg(kQuestionCount));
    limiter_->set_text(typed_text(record_, shown));
    typing_paused_->stop();  // nothing typed yet
    // Typing goes straight into the answer, after what is already there.
    a_edit_->setFocus();
    a_edit_->moveCursor(QTextCursor::End);
}

std::unique_ptr<WizardRecord> answer::on_screen() const {
    auto shown = std::make_unique<WizardRecord>(record_);
    if (record_.q_no >= kFirstQuestion && record_.q_no <= kQuestionCount) {
        store_shown(*shown, record_.q_no, a_edit_->toPlainText());
    }
    return shown;
}

void answer::report_draft() {
    typing_paused_->stop();
    emit draft_changed(*on_screen());
}

bool answer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == a_edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && key->modifiers().testFlag(Qt::ControlModifier)) {
            control<QPushButton>(ok)->click();
            return true;
        }
    }
    return TemplateDialog::eventFilter(watched, event);
}

}  // namespace mirevo::screens
