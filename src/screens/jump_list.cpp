/*
 * Shows the questions as a numbered list in a dialog, so that the user can pick one to go to. The
 * heading counts the answered questions against all of them, and each row's tooltip shows the
 * whole question. The constructor fills the list before choosing the current question, because
 * choose() finds rows by index. An event filter on the list sends plain digit keys to type_digit,
 * which builds a number from digits typed close together and chooses that row. chosen() reads the
 * current row back, numbered from 1.
 */
#include "screens/jump_list.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/dialog_template.h"
#include "widgets/question_list.h"

namespace mirevo::screens {

using widgets::kSubWindowCaption;
using widgets::plain;
using widgets::template_font;
namespace question_list = widgets::question_list;

namespace {

// A tooltip that shows a question as written, line breaks kept, even when it
// looks like markup.
QString full_text_tip(const QString& question) {
    // Escaping makes markup show as text, pre-wrap keeps the line breaks, and trimming drops blank
    // lines at either end.
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>")
        .arg(question.trimmed().toHtmlEscaped());
}

QTreeWidgetItem* make_row(const jump_list::Row& row, int number) {
    QTreeWidgetItem* item = question_list::make_row(row.question, row.answered, number);
    item->setToolTip(question_list::question_column, full_text_tip(row.question));
    return item;
}

QTreeWidget* make_list(QWidget* parent) {
    return question_list::make(parent, QStringLiteral("質問の一覧"));
}

int answered_count(const std::vector<jump_list::Row>& rows) {
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const jump_list::Row& row) { return row.answered; }));
}

}  // namespace

jump_list::jump_list(const std::vector<Row>& rows, int current, QWidget* parent)
    : QDialog(parent), list_(make_list(this)) {
    setWindowTitle(QString::fromUtf8(kSubWindowCaption));
    setFont(template_font("MS UI Gothic", 10, false));
    auto* heading =
        new QLabel(QStringLiteral("移動する質問を選んでください。番号を打っても選べます。\n"
                                  "回答済み %1 / %2 問")
                       .arg(answered_count(rows))
                       .arg(rows.size()),
                   this);
    // Plain text, so a heading that looks like markup is not rendered as markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setBuddy(list_);
    // Must come before choose(current), which needs the rows to exist.
    fill(rows);
    // Filtering the list's keys lets digits reach type_digit instead of the tree's own search.
    list_->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* go = buttons->addButton(QStringLiteral("移動"), QDialogButtonBox::AcceptRole);
    go->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a row, by Enter or by a double-click, accepts the dialog just as "移動" does.
    connect(list_, &QTreeWidget::itemActivated, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    // Room for the start of a long question and a screenful of rows.
    const QFontMetrics metrics(font());
    // About 34 wide characters across and 22 lines down.
    resize(metrics.horizontalAdvance(QStringLiteral("質")) * 34, metrics.lineSpacing() * 22);
    choose(current);
    list_->setFocus();
}

int jump_list::chosen() const {
    const QModelIndex index = list_->currentIndex();
    // Row 0 is question 1; with no current row the result is 0.
    return index.isValid() ? index.row() + 1 : 0;
}

void jump_list::fill(const std::vector<Row>& rows) {
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < rows.size(); ++i) items << make_row(rows[i], int(i) + 1);
    list_->addTopLevelItems(items);
}

void jump_list::choose(int question) {
    // An out-of-range number such as 0 gives no item, which leaves the current row as it was.
    QTreeWidgetItem* item = list_->topLevelItem(question - 1);
    if (!item) return;
    list_->setCurrentItem(item);
    list_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

// Digits typed close together make one number: 9 then 0 is question 90. A
// digit that would go past the last question starts a new number.
void jump_list::type_digit(int digit) {
    // A pause longer than the keyboard input interval starts a new number. For example, with 120
    // questions, typing 1, 2, 5 quickly gives 1, then 12, then 125; 125 is past the last question,
    // so the number becomes 5.
    if (!typed_at_.isValid() || typed_at_.hasExpired(QApplication::keyboardInputInterval())) {
        typed_ = 0;
    }
    typed_at_.start();
    typed_ = typed_ * 10 + digit;
    if (typed_ > list_->topLevelItemCount()) typed_ = digit;
    choose(typed_);
}

bool jump_list::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Shift is allowed but Ctrl and Alt are not, so shortcuts still work; isDigit also accepts
        // digits such as fullwidth ones, and digitValue gives their value.
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && text.size() == 1 && text[0].isDigit()) {
            type_digit(text[0].digitValue());
            return true;
        }
    }
    // All other events get the dialog's usual handling.
    return QDialog::eventFilter(watched, event);
}

void jump_list::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred only now that the list has its real height.
    if (QTreeWidgetItem* item = list_->currentItem()) {
        list_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    }
}

}  // namespace mirevo::screens
