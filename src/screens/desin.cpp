#include "screens/desin.h"

#include <QComboBox>
#include <QLabel>

#include "screens/hreftext.h"
#include "screens/message_box.h"
#include "screens/previews.h"
#include "screens/quit_question.h"
#include "writer/designs.h"

namespace mirevo::screens {

namespace {

constexpr int kDesignList = 1000;
constexpr int kFirstPreview = 1013;  // previews 1013 to 1024, in list order
constexpr int kCreditLink = 1025;
constexpr int kHeading = 1026;  // numbered only so that its font can be set
constexpr unsigned kCell = centred | v_centred;

constexpr ControlSpec kControls[] = {
    {1, ControlKind::default_button, "決定", 36, 120, 36, 14},
    {2, ControlKind::button, "キャンセル", 98, 126, 18, 14, hidden},
    {kHeading, ControlKind::label, "お好きなデザインを選択してください。", 0, 6, 114, 8, centred},
    {0, ControlKind::label, "テンプレ1", 0, 48, 36, 12, kCell},
    {0, ControlKind::label, "テンプレ3", 0, 84, 36, 12, kCell},
    {1013, ControlKind::link, "Ver1", 42, 48, 18, 12, kCell},
    {0, ControlKind::label, "テンプレ2", 0, 66, 36, 12, kCell},
    {0, ControlKind::label, "テンプレ4", 0, 102, 36, 12, kCell},
    {1014, ControlKind::link, "Doz2", 66, 48, 18, 12, kCell},
    {kDesignList, ControlKind::drop_list, "", 12, 24, 84, 54, plain, "デザイン"},
    {1015, ControlKind::link, "Ver3", 89, 48, 18, 12, kCell},
    {1016, ControlKind::link, "青版", 42, 66, 18, 12, kCell},
    {1017, ControlKind::link, "緑版", 66, 66, 18, 12, kCell},
    {1018, ControlKind::link, "灰版", 89, 66, 18, 12, kCell},
    {1019, ControlKind::link, "青版", 42, 84, 18, 12, kCell},
    {1020, ControlKind::link, "緑版", 66, 84, 18, 12, kCell},
    {1021, ControlKind::link, "灰版", 89, 84, 18, 12, kCell},
    {1022, ControlKind::link, "緑版", 42, 102, 18, 12, kCell},
    {1023, ControlKind::link, "青版", 66, 102, 18, 12, kCell},
    {1024, ControlKind::link, "灰版", 89, 102, 18, 12, kCell},
    {0, ControlKind::label, "テンプレートをお借りしたサイト様", 0, 144, 114, 8, centred},
    {kCreditLink, ControlKind::link, "ルミナ", 42, 159, 30, 8, kCell},
};

constexpr TemplateSpec kTemplate{kSubWindowCaption, "MS UI Gothic", 11, false, 114, 172, kControls};

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

desin::desin(WizardRecord& record, QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      record_(record),
      design_list_(control<QComboBox>(kDesignList)) {
    // The heading is wider than the screen in a Japanese font at the
    // screen's size; a point smaller it fits on its one line.
    auto* heading = control<QLabel>(kHeading);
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
    // Each preview shows the user's own page in its design; the sample page
    // stands in where that cannot be written.
    const QString samples = previews::find_folder(previews::candidate_folders());
    const QString own = previews::own_folder();
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const writer::Design& design = writer::designs()[std::size_t(i)];
        auto* link = control<hreftext>(kFirstPreview + i);
        const QString own_page =
            own.isEmpty() ? QString() : previews::write_own_page(own, record_, i);
        const QString folder = own_page.isEmpty() ? samples : own;
        link->SetURL(previews::address(folder, design.preview_file));
        // Preview pages are local files: the opener takes them from this folder only.
        link->allow_files_in(folder);
        link->SetToolTip(from_utf8(design.label));
        // Four links read "青版"; the name says which design each one shows.
        link->setAccessibleName(from_utf8(design.name) + QStringLiteral("のプレビュー"));
    }
    // The credited site's address is a build setting; without one the credit
    // reads as plain text.
    auto* credit = control<hreftext>(kCreditLink);
    credit->SetURL(credit_address());
    credit->SetToolTip(QStringLiteral("ルミナ"));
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
