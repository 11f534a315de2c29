/*
 * Builds the set selection screen from a control template. The genre drop list is filled from the
 * question catalogue with no genre chosen, and the title list is filled only once a genre is
 * picked. Titles are inserted one by one in collator order, and each item carries the catalogue's
 * Shift JIS bytes, which accept() copies into record.set_name.
 */
#include "screens/select.h"

#include <QCollator>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include "questions/catalogue.h"
#include "text/encoding.h"
#include "widgets/message_box.h"

namespace mirevo::screens {

using widgets::cancel;
using widgets::centred;
using widgets::ControlKind;
using widgets::ControlSpec;
using widgets::kSubWindowCaption;
using widgets::ok;
using widgets::plain;
using widgets::right_aligned;
using widgets::TemplateDialog;
using widgets::TemplateSpec;
using widgets::v_centred;
namespace msgbox = widgets::msgbox;

namespace {

constexpr ControlSpec kControls[] = {
    {ok, ControlKind::default_button, "回答する", 66, 150, 60, 18},
    {cancel, ControlKind::button, "キャンセル", 198, 150, 60, 18},
    {select_ids::genre_box, ControlKind::drop_list, "", 90, 30, 144, 66, plain, "ジャンル"},
    {select_ids::title_list, ControlKind::sorted_list, "", 12, 54, 300, 90, plain, "質問の一覧"},
    {0, ControlKind::label, "答えたい質問を選択してください。", 6, 6, 306, 8, centred},
    {select_ids::genre_label, ControlKind::label, "ジャンル指定 ：", 12, 30, 72, 12,
     right_aligned | v_centred},
};

constexpr TemplateSpec kTemplate{
    kSubWindowCaption, "MS Shell Dlg", 8, false, 322, 174, kControls,
};

// Each list item keeps the catalogue's own bytes, so the stored title is
// exactly the file name's stem whatever the conversion for display does.
constexpr int kTitleBytesRole = Qt::UserRole;

// This conversion is for display only. The title stored in the record comes from the bytes kept
// under kTitleBytesRole, not from this text.
QString shown(const std::string& sjis) {
    return QString::fromStdString(encoding::to_utf8(sjis));
}

// The title list's order: the user's locale, ignoring case, as a sorted list
// box orders its items.
const QCollator& title_order() {
    // The collator is built once, on first use, by a lambda that initialises a function-local
    // static.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

}  // namespace

select::select(WizardRecord& record, QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      record_(record),
      genre_box_(control<QComboBox>(select_ids::genre_box)),
      title_list_(control<QListWidget>(select_ids::title_list)) {
    // A screen reader names the genre box by its label.
    control<QLabel>(select_ids::genre_label)->setBuddy(genre_box_);
    for (const questions::Genre& genre : questions::genres()) {
        genre_box_->addItem(shown(genre.name));
    }
    // No genre starts selected, and the signal is connected only afterwards, so filling the box
    // never calls show_genre and the title list stays empty until the user picks a genre.
    genre_box_->setCurrentIndex(-1);
    connect(genre_box_, &QComboBox::currentIndexChanged, this, &select::show_genre);
}

void select::show_genre(int index) {
    const auto genres = questions::genres();
    // Indexes outside the catalogue, such as -1 when the box has no current item, leave the title
    // list as it was.
    if (index < 0 || index >= int(genres.size())) return;
    title_list_->clear();
    for (const std::string& title : genres[index].titles) add_title_sorted(title);
    // No title starts current, so the user must pick one before "回答する" can store it.
    title_list_->setCurrentRow(-1);
}

void select::add_title_sorted(const std::string& title_sjis) {
    const QString text = shown(title_sjis);
    int row = 0;
    // Linear insertion skips every item that compares less than or equal, so equal titles keep
    // their catalogue order. For example, with [あ, う] listed, い passes あ, stops at う, and goes in
    // at row 1.
    while (row < title_list_->count() &&
           title_order().compare(title_list_->item(row)->text(), text) <= 0) {
        ++row;
    }
    auto* item = new QListWidgetItem(text);
    item->setData(kTitleBytesRole, QByteArray(title_sjis.data(), qsizetype(title_sjis.size())));
    title_list_->insertItem(row, item);
}

void select::accept() {
    const QList<QListWidgetItem*> chosen = title_list_->selectedItems();
    if (chosen.isEmpty()) {
        msgbox::inform(this, QStringLiteral("質問が選択されていません"));
        return;
    }
    // Only the first selected item counts. Its stored bytes, not its shown text, become the set
    // name.
    record_.set_name = chosen.front()->data(kTitleBytesRole).toByteArray().toStdString();
    TemplateDialog::accept();
}

}  // namespace mirevo::screens
