#include "screens/filemirevo.h"

#include <QBuffer>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>
#include <algorithm>
#include <system_error>
#include <utility>

#include "pictures/card.h"
#include "widgets/message_box.h"
#include "widgets/quit_question.h"
#include "widgets/system_reason.h"
#include "writer/atomic_file.h"
#include "writer/modern/modern_page.h"
#include "writer/modern/page_edition.h"
#include "writer/page_writer.h"

namespace mirevo::screens {

using widgets::cancel;
using widgets::centred;
using widgets::confirm_quit;
using widgets::ControlKind;
using widgets::ControlSpec;
using widgets::hidden;
using widgets::kSubWindowCaption;
using widgets::ok;
using widgets::plain;
using widgets::system_reason;
using widgets::TemplateDialog;
using widgets::TemplateSpec;
using widgets::v_centred;
namespace msgbox = widgets::msgbox;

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
// An edited page's own name may be wider (renamed, or written under other
// fonts); it is held in full, and the limit is then its width.
class fits_in_box final : public QValidator {
public:
    fits_in_box(QLineEdit* edit, QString own_name)
        : QValidator(edit), edit_(edit), own_name_(std::move(own_name)) {}

    State validate(QString& input, int& /*pos*/) const override {
        const QFontMetrics metrics = edit_->fontMetrics();
        const int limit = std::max(room(), metrics.horizontalAdvance(own_name_));
        return metrics.horizontalAdvance(input) <= limit ? Acceptable : Invalid;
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
    QString own_name_;
};

// The page's file name less the text from its last dot, so that the name box
// offers what was typed for it ("" for ".html").
QString own_name(const std::filesystem::path& page) {
    const QString name = QString::fromStdString(page.filename().string());
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// Anything under that name counts, a dangling link or a folder too: nothing
// there is replaced without asking.
bool name_taken(const std::filesystem::path& target) {
    std::error_code error;
    return std::filesystem::symlink_status(target, error).type() !=
           std::filesystem::file_type::not_found;
}

std::filesystem::path absolute_or_empty(const std::filesystem::path& page) {
    if (page.empty()) return page;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(page, error);
    return error ? page : absolute;
}

}  // namespace

filemirevo::filemirevo(WizardRecord& record, QWidget* parent, const std::filesystem::path& editing)
    : TemplateDialog(kTemplate, parent),
      record_(record),
      name_edit_(control<QLineEdit>(filemirevo_ids::name_edit)),
      // Absolute now, so that the page goes back where it came from.
      editing_(absolute_or_empty(editing)),
      own_name_(editing_.empty() ? QString() : own_name(editing_)) {
    name_edit_->setValidator(new fits_in_box(name_edit_, own_name_));
    name_edit_->setText(own_name_);
    name_edit_->setCursorPosition(0);  // a name wider than the box shows its start
    // Typing lands in the name; Enter still presses "確定".
    name_edit_->setFocus();
}

std::filesystem::path filemirevo::target_path() const {
    const QString typed = name_edit_->text();
    if (editing_.empty()) return writer::page_path(typed.toStdString());
    // The page's own name goes back to the very file, ".htm" or not.
    if (typed == own_name_) return editing_;
    return writer::page_path_in(editing_.parent_path(), typed.toStdString());
}

bool filemirevo::is_edited_page(const std::filesystem::path& target) const {
    if (editing_.empty()) return false;
    if (target == editing_) return true;
    // Another way to the same file ("./NAME", a link to it) replaces nothing else.
    std::error_code error;
    return std::filesystem::equivalent(target, editing_, error);
}

std::optional<writer::WriteResult> filemirevo::write_page(const std::filesystem::path& target) {
    std::optional<writer::WriteResult> written = write_page_file(target);
    if (written && *written && record_.edition == Edition::modern) write_card(target);
    return written;
}

// The modern page's card beside it, for the feeds its link is shared in. The
// page is what counts: a card that cannot be written leaves the page as it is.
void filemirevo::write_card(const std::filesystem::path& page) const {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!pictures::draw_card(record_).save(&buffer, "PNG")) return;
    const std::filesystem::path card =
        page.parent_path() / writer::card_file_name(page.stem().string());
    (void)writer::write_file_atomically(card, png.toStdString());
}

std::optional<writer::WriteResult> filemirevo::write_page_file(
    const std::filesystem::path& target) {
    const auto rendered =
        writer::render_edition(record_, record_.edition, writer::record_encoding(record_));
    if (!rendered) {
        // The design screen always names a design; a record without one writes nothing.
        return fail(writer::WriteReason::cannot_create, 0, "デザインが選択されていません");
    }
    const std::string& page = *rendered;
    if (!is_edited_page(target)) {
        if (!name_taken(target)) {
            // Made only under a free name, so a file that appears meanwhile is
            // asked about too.
            writer::WriteResult created = writer::create_file_atomically(target, page);
            if (created || created.reason() != writer::WriteReason::exists) return created;
        }
        if (!msgbox::ask_to_replace(this)) return std::nullopt;
    }
    return writer::write_file_atomically(target, page);
}

void filemirevo::back_to_name() {
    activateWindow();  // typing goes here again, with or without a window manager
    name_edit_->setFocus();
    name_edit_->selectAll();
}

void filemirevo::accept() {
    // An empty name would write a hidden ".html" that the user never sees;
    // an edited page keeps its own name, whatever it is.
    const QString typed = name_edit_->text();
    if (typed.trimmed().isEmpty() && !(!editing_.empty() && typed == own_name_)) {
        msgbox::inform(this, QStringLiteral("ファイル名を入力してください。"));
        back_to_name();
        return;
    }
    // NAME.html in either edition: the record's edition decides the bytes.
    const std::optional<writer::WriteResult> outcome = write_page(target_path());
    if (!outcome) {
        back_to_name();  // for another name
        return;
    }
    if (*outcome) {
        written_path_ = **outcome;
        TemplateDialog::accept();
        return;
    }
    const Failure<writer::WriteReason>& failure = outcome->error();
    switch (failure.reason) {
        case writer::WriteReason::cannot_create:
        case writer::WriteReason::exists:  // not from write_page, which asks then replaces
            // Nothing ends here: the user corrects the name and confirms again.
            msgbox::inform(
                this, QStringLiteral("ファイルを生成できませんでした\n") + system_reason(failure));
            back_to_name();
            return;
        case writer::WriteReason::write_failed:
            msgbox::warn(this, QStringLiteral("ファイルの書き込みに失敗しました。\n") +
                                   system_reason(failure));
            return;
    }
}

void filemirevo::reject() {
    if (confirm_quit(this)) TemplateDialog::reject();
}

}  // namespace mirevo::screens
