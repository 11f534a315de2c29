#include "screens/desin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include "record/page_profile.h"
#include "widgets/edition_label.h"
#include "widgets/hreftext.h"
#include "widgets/message_box.h"
#include "widgets/previews.h"
#include "widgets/quit_question.h"
#include "writer/designs.h"

namespace mirevo::screens {

using widgets::cancel;
using widgets::centred;
using widgets::confirm_quit;
using widgets::ControlKind;
using widgets::ControlSpec;
using widgets::hidden;
using widgets::hreftext;
using widgets::kClassicEditionLabel;
using widgets::kModernEditionLabel;
using widgets::kSubWindowCaption;
using widgets::ok;
using widgets::plain;
using widgets::TemplateDialog;
using widgets::TemplateSpec;
using widgets::v_centred;
namespace msgbox = widgets::msgbox;
namespace previews = widgets::previews;

namespace {

constexpr unsigned kCell = centred | v_centred;

// The classic screen on the left; the edition, which the classic program did
// not have, beside it on the right. In template order, so that Tab goes from
// "決定" to the list, the edition and the box.
constexpr ControlSpec kControls[] = {
    {ok, ControlKind::default_button, "決定", 123, 142, 36, 14},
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
    {0, ControlKind::group_box, "ページの形式", 120, 20, 156, 116},
    {desin_ids::modern_edition, ControlKind::radio_button, kModernEditionLabel, 126, 32, 146, 12},
    {desin_ids::classic_edition, ControlKind::radio_button, kClassicEditionLabel, 126, 120, 146,
     12},
    {desin_ids::noindex, ControlKind::check_box, "検索エンジンに載せない", 136, 46, 136, 12},
    {desin_ids::skip_empty, ControlKind::check_box, "答えていない質問は載せない", 136, 58, 136, 12},
    {0, ControlKind::label, "名前", 136, 74, 32, 12, v_centred},
    {desin_ids::owner_name, ControlKind::line_edit, "", 170, 74, 100, 12, plain, "名前（省略可）"},
    {0, ControlKind::label, "ひとこと", 136, 88, 32, 12, v_centred},
    {desin_ids::owner_bio, ControlKind::line_edit, "", 170, 88, 100, 12, plain,
     "ひとこと（省略可）"},
    {0, ControlKind::label, "公開先", 136, 102, 32, 12, v_centred},
    {desin_ids::page_url, ControlKind::line_edit, "", 170, 102, 100, 12, plain,
     "公開するアドレス（省略可）"},
    {0, ControlKind::label, "テンプレートをお借りしたサイト様", 0, 162, 282, 8, centred},
    {desin_ids::credit, ControlKind::link, "ルミナ", 126, 177, 30, 8, kCell},
};

constexpr TemplateSpec kTemplate{kSubWindowCaption, "MS UI Gothic", 11, false, 282, 192, kControls};

// The profile's edits, in template order, with the field each fills.
struct ProfileEdit {
    int id;
    std::string PageProfile::*field;
    std::size_t max_length;
    const char* placeholder;
};
constexpr ProfileEdit kProfileEdits[] = {
    {desin_ids::owner_name, &PageProfile::name, kProfileNameMax, "みお"},
    {desin_ids::owner_bio, &PageProfile::bio, kProfileBioMax, "文学部の二年生です"},
    {desin_ids::page_url, &PageProfile::url, kProfileUrlMax, "https://"},
};

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

desin::desin(WizardRecord& record, QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      record_(record),
      design_list_(control<QComboBox>(desin_ids::design_list)),
      modern_(control<QRadioButton>(desin_ids::modern_edition)),
      classic_(control<QRadioButton>(desin_ids::classic_edition)),
      noindex_{control<QCheckBox>(desin_ids::noindex), record.noindex},
      skip_empty_{control<QCheckBox>(desin_ids::skip_empty), record.skip_empty} {
    for (const ProfileEdit& spec : kProfileEdits) {
        auto* edit = control<QLineEdit>(spec.id);
        edit->setMaxLength(int(spec.max_length));
        edit->setPlaceholderText(QString::fromUtf8(spec.placeholder));
        edit->setText(from_utf8(record.profile.*spec.field));
        // The previews follow once a field is done with, not at every key.
        connect(edit, &QLineEdit::editingFinished, this, &desin::write_previews);
    }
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
    (record_.edition == Edition::modern ? modern_ : classic_)->setChecked(true);
    edition_chosen();
    connect(modern_, &QRadioButton::toggled, this, &desin::edition_chosen);
    for (ModernChoice* choice : {&noindex_, &skip_empty_}) {
        connect(choice->box, &QCheckBox::toggled, this, [this, choice](bool checked) {
            choice->wanted = checked;
            write_previews();
        });
    }
}

void desin::prepare_links() {
    for (int i = 0; i < writer::kDesignCount; ++i) {
        const writer::Design& design = writer::designs()[std::size_t(i)];
        auto* link = control<hreftext>(desin_ids::first_preview + i);
        link->SetToolTip(from_utf8(design.label));
        // Four links read "青版"; the name says which design each one shows.
        link->setAccessibleName(from_utf8(design.name) + QStringLiteral("のプレビュー"));
        link->reach_by_keyboard();
    }
    // Tab reaches the previews after the choices, in reading order, and goes
    // on to "決定".
    QWidget* before = control<QLineEdit>(desin_ids::page_url);
    for (int i = 0; i < writer::kDesignCount; ++i) {
        QWidget* link = control<hreftext>(desin_ids::first_preview + i);
        setTabOrder(before, link);
        before = link;
    }
    // The credited site's address is a build setting; without one the credit
    // reads as plain text.
    auto* credit = control<hreftext>(desin_ids::credit);
    credit->SetURL(credit_address());
    credit->SetToolTip(QStringLiteral("ルミナ"));
}

Edition desin::chosen_edition() const {
    return modern_->isChecked() ? Edition::modern : Edition::classic;
}

void desin::edition_chosen() {
    const bool modern = chosen_edition() == Edition::modern;
    for (const ModernChoice& choice : {noindex_, skip_empty_}) {
        // The classic page has no such choice: its box is off and cannot be ticked.
        const QSignalBlocker quiet(choice.box);
        choice.box->setEnabled(modern);
        choice.box->setChecked(modern && choice.wanted);
    }
    for (const ProfileEdit& spec : kProfileEdits) control<QLineEdit>(spec.id)->setEnabled(modern);
    // Tab enters the choice at the chosen radio; the arrow keys move between them.
    for (QRadioButton* radio : {modern_, classic_}) {
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
    write_previews();
}

void desin::showEvent(QShowEvent* event) {
    TemplateDialog::showEvent(event);
    // The screen shows at once; the pages behind its links follow right after.
    if (!previews_asked_) {
        previews_asked_ = true;
        write_previews();
    }
}

void desin::write_previews() {
    if (!previews_asked_) return;  // the first writing, once shown, takes the choice as it is then
    // Each preview shows the user's own page in its design and the chosen
    // edition; the sample page stands in where that cannot be written. A
    // change while the pages are written starts them again from the first.
    shown_ = std::make_unique<WizardRecord>(record_);  // the record itself stays as it is
    shown_->edition = chosen_edition();
    shown_->noindex = noindex_.box->isChecked();
    shown_->skip_empty = skip_empty_.box->isChecked();
    shown_->profile = typed_profile();
    samples_folder_ = previews::find_folder(previews::candidate_folders());
    own_folder_ = previews::own_folder();
    next_preview_ = 0;
    previews_ready_ = false;
    if (!preview_step_queued_) {
        preview_step_queued_ = true;
        QTimer::singleShot(0, this, &desin::write_next_preview);
    }
}

void desin::write_next_preview() {
    preview_step_queued_ = false;
    if (next_preview_ >= writer::kDesignCount) {
        shown_.reset();
        previews_ready_ = true;
        return;
    }
    const int i = next_preview_++;
    const writer::Design& design = writer::designs()[std::size_t(i)];
    auto* link = control<hreftext>(desin_ids::first_preview + i);
    const QString own_page =
        own_folder_.isEmpty() ? QString() : previews::write_own_page(own_folder_, *shown_, i);
    const QString folder = own_page.isEmpty() ? samples_folder_ : own_folder_;
    link->SetURL(previews::address(folder, design.preview_file));
    // Preview pages are local files: the opener takes them from this folder only.
    link->allow_files_in(folder);
    preview_step_queued_ = true;
    QTimer::singleShot(0, this, &desin::write_next_preview);
}

QByteArray desin::credit_address() {
    return QByteArray(MIREVO_CREDIT_URL);
}

PageProfile desin::typed_profile() const {
    PageProfile profile;
    for (const ProfileEdit& spec : kProfileEdits) {
        profile.*spec.field = control<QLineEdit>(spec.id)->text().trimmed().toStdString();
    }
    return profile;
}

void desin::accept() {
    const int chosen = design_list_->currentIndex();
    if (chosen < 0) {
        record_.design.clear();
        msgbox::inform(this, QStringLiteral("選択されていません"));
        return;
    }
    const PageProfile profile = typed_profile();
    if (chosen_edition() == Edition::modern && profile_problem(profile)) {
        auto* url = control<QLineEdit>(desin_ids::page_url);
        msgbox::inform(this, QString::fromUtf8(kProfileProblemText.data(),
                                               qsizetype(kProfileProblemText.size())));
        url->setFocus();
        url->selectAll();
        return;
    }
    // Kept with the classic edition too, for when the modern one is chosen again.
    record_.profile = profile;
    record_.design.assign(writer::design_name_sjis(chosen), kDesignLimit);
    record_.edition = chosen_edition();
    const bool modern = record_.edition == Edition::modern;
    record_.noindex = modern && noindex_.box->isChecked();
    record_.skip_empty = modern && skip_empty_.box->isChecked();
    TemplateDialog::accept();
}

void desin::reject() {
    if (confirm_quit(this)) TemplateDialog::reject();
}

}  // namespace mirevo::screens
