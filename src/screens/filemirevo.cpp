#include "screens/filemirevo.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include "screens/message_box.h"
#include "screens/quit_question.h"
#include "screens/system_reason.h"
#include "writer/atomic_file.h"
#include "writer/modern/modern_page.h"
#include "writer/page_writer.h"

namespace mirevo::screens {

namespace {

constexpr ControlSpec kControls[] = {
    {ok, ControlKind::default_button, "確定", 36, 48, 50, 14},
    {cancel, ControlKind::button, "キャンセル", 78, 48, 50, 14, hidden},
    {0, ControlKind::label, "ファイル名を入力してください。", 6, 6, 120, 18, centred | v_centred},
    {filemirevo_ids::name_edit, ControlKind::line_edit, "", 30, 24, 48, 12, plain, "ファイル名"},
    {0, ControlKind::label, ".html", 78, 24, 24, 12, v_centred},
};

constexpr TemplateSpec kTemplate{kSubWindowCaption, "MS Shell Dlg", 8, false, 130, 73, kControls};

// The box does not scroll: a change that would make the name wider than the
// box can show is refused, whether typed, pasted or committed by an input method.
class fits_in_box final : public QValidator {
public:
    explicit fits_in_box(QLineEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& /*pos*/) const override {
        return edit_->fontMetrics().horizontalAdvance(input) <= room() ? Acceptable : Invalid;
    }

private:
    // The width the text can take without scrolling: the contents rectangle
    // less the edit's inner margins and the cursor.
    int room() const {
        constexpr int kInnerMargin = 2;  // QLineEdit's own margin on each side
        constexpr int kCursorWidth = 1;
        QStyleOptionFrame option;
        option.initFrom(edit_);
        option.lineWidth = edit_->hasFrame() ? edit_->style()->pixelMetric(
                                                   QStyle::PM_DefaultFrameWidth, &option, edit_)
                                             : 0;
        option.midLineWidth = 0;
        option.features = QStyleOptionFrame::None;
        const QRect contents =
            edit_->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit_);
        const QMargins text = edit_->textMargins();
        return contents.width() - text.left() - text.right() - 2 * kInnerMargin - kCursorWidth;
    }

    QLineEdit* edit_;
};

}  // namespace

filemirevo::filemirevo(WizardRecord& record, QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      record_(record),
      name_edit_(control<QLineEdit>(filemirevo_ids::name_edit)) {
    name_edit_->setValidator(new fits_in_box(name_edit_));
    // The screen opens with the focus on "確定", so Enter confirms at once.
    control<QPushButton>(ok)->setFocus();
}

void filemirevo::accept() {
    // NAME.html in either edition: the record's edition decides the bytes.
    const writer::WriteOutcome outcome = writer::write_file_atomically(
        writer::page_path(name_edit_->text().toStdString()), writer::render_edition(record_));
    switch (outcome.status) {
        case writer::WriteStatus::written:
            written_path_ = outcome.path;
            TemplateDialog::accept();
            return;
        case writer::WriteStatus::cannot_create:
        case writer::WriteStatus::exists:  // not from write_file_atomically, which replaces
            // Nothing ends here: the user corrects the name and confirms again.
            msgbox::inform(
                this, QStringLiteral("ファイルを生成できませんでした\n") + system_reason(outcome));
            activateWindow();  // typing goes here again, with or without a window manager
            name_edit_->setFocus();
            name_edit_->selectAll();
            return;
        case writer::WriteStatus::write_failed:
            msgbox::warn(this, QStringLiteral("ファイルの書き込みに失敗しました。\n") +
                                   system_reason(outcome));
            return;
    }
}

void filemirevo::reject() {
    if (confirm_quit(this)) TemplateDialog::reject();
}

}  // namespace mirevo::screens
