#include "screens/desin.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include "screens/hreftext.h"
#include "screens/message_box.h"
#include "screens/previews.h"
#include "screens/quit_question.h"
#include "writer/designs.h"

namespace mirevo::screens {

namespace {

constexpr unsigned kCell = centred | v_centred;

constexpr ControlSpec kControls[] = {
    {ok, ControlKind::default_button, "決定", 36, 120, 36, 14},
    {cancel, ControlKind::button, "キャンセル", 98, 126, 18, 14, hidden},
    {desin_ids::heading, ControlKind::label, "お好きなデザインを選択してください。", 0, 6, 114, 8,
     centred},
    {0, ControlKind::label, "テンプレ1", 0, 48, 36, 12, kCell},
    {0, ControlKind::label, "テンプレ3", 0, 84, 36, 12, kCell},
    {desin_ids::first_preview + 0, ControlKind::link, "Ver1", 42, 48, 18, 12, kCell},
    {0, ControlKind::label, "テンプレ2", 0, 66, 36, 12, kCell},
    {0, ControlKind::label, "テンプレ4", 0, 102, 36, 12, kCell},
    {desin_ids::first_preview + 1, ControlKind::link, "Doz2", 66, 48, 18, 12, kCell},
    {desin_ids::design_list, ControlKind::drop_list, "", 12, 24, 84, 54, plain, "デザイン"},
    {desin_ids::first_preview + 2, ControlKind::link, "Ver3", 89, 48, 18, 12, kCell},
    {desin_ids::first_preview + 3, ControlKind::link, "青版", 42, 66, 18, 12, kCell},
    {desin_ids::first_preview + 4, ControlKind::link, "緑版", 66, 66, 18, 12, kCell},
    {desin_ids::first_preview + 5, ControlKind::link, "灰版", 89, 66, 18, 12, kCell},
    {desin_ids::first_preview + 6, ControlKind::link, "青版", 42, 84, 18, 12, kCell},
    {desin_ids::first_preview + 7, ControlKind::link, "緑版", 66, 84, 18, 12, kCell},
    {desin_ids::first_preview + 8, ControlKind::link, "灰版", 89, 84, 18, 12, kCell},
    {desin_ids::first_preview + 9, ControlKind::link, "緑版", 42, 102, 18, 12, kCell},
    {desin_ids::first_preview + 10, ControlKind::link, "青版", 66, 102, 18, 12, kCell},
    {desin_ids::first_preview + 11, ControlKind::link, "灰版", 89, 102, 18, 12, kCell},
    {0, ControlKind::label, "テンプレートをお借りしたサイト様", 0, 144, 114, 8, centred},
    {desin_ids::credit, ControlKind::link, "ルミナ", 42, 159, 30, 8, kCell},
};

constexpr TemplateSpec kTemplate{kSubWindowCaption, "MS UI Gothic", 11, false, 114, 172, kControls};

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

desin::desin(WizardRecord& record, QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      record_(record),
      design_list_(control<QComboBox>(desin_ids::design_list)) {
    // The heading is wider than the screen in a Japanese font at the
    // screen's size; a point smaller it fits on its one line.
    auto* heading = control<QLabel>(desin_ids::heading);
    QFont smaller = heading->font();
    smaller.setPointSize(smaller.pointSize() - 1);
    heading->setFont(smaller);
    prepare_links();
    for (const writer::Design& design : writer::designs()) {
        design_list_->addItem(from_utf8(design.name));
    }
    // A pass that goes on from a draft starts at the design it had chosen.
    design_list_->setCurrentIndex(-1);
    for (int i = 0; i < writer::kDesignCount; ++i) {
        if (!record_.design.empty() && writer::design_name_sjis(i) == record_.design.view()) {
            design_list_->setCurrentIndex(i);
        }
    }
}

void desin::prepare_links() {
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const writer::Design& design = writer::designs()[std::size_t(i)];
        auto* link = control<hreftext>(desin_ids::first_preview + i);
        link->SetToolTip(from_utf8(design.label));
        // Four links read "青版"; the name says which design each one shows.
        link->setAccessibleName(from_utf8(design.name) + QStringLiteral("のプレビュー"));
    }
    // The credited site's address is a build setting; without one the credit
    // reads as plain text.
    auto* credit = control<hreftext>(desin_ids::credit);
    credit->SetURL(credit_address());
    credit->SetToolTip(QStringLiteral("ルミナ"));
}

void desin::showEvent(QShowEvent* event) {
    TemplateDialog::showEvent(event);
    // The screen shows at once; the pages behind its links follow right after.
    if (!previews_asked_) {
        previews_asked_ = true;
        QTimer::singleShot(0, this, &desin::write_previews);
    }
}

void desin::write_previews() {
    // Each preview shows the user's own page in its design; the sample page
    // stands in where that cannot be written.
    const QString samples = previews::find_folder(previews::candidate_folders());
    const QString own = previews::own_folder();
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const writer::Design& design = writer::designs()[std::size_t(i)];
        auto* link = control<hreftext>(desin_ids::first_preview + i);
        const QString own_page =
            own.isEmpty() ? QString() : previews::write_own_page(own, record_, i);
        const QString folder = own_page.isEmpty() ? samples : own;
        link->SetURL(previews::address(folder, design.preview_file));
        // Preview pages are local files: the opener takes them from this folder only.
        link->allow_files_in(folder);
    }
    previews_ready_ = true;
}

QByteArray desin::credit_address() {
    return QByteArray(MIREVO_CREDIT_URL);
}

void desin::accept() {
    const int chosen = design_list_->currentIndex();
    if (chosen < 0) {
        record_.design.clear();
        msgbox::inform(this, QStringLiteral("選択されていません"));
        return;
    }
    record_.design.assign(writer::design_name_sjis(chosen), kDesignLimit);
    TemplateDialog::accept();
}

void desin::reject() {
    if (confirm_quit(this)) TemplateDialog::reject();
}

}  // namespace mirevo::screens
