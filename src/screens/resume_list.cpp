/*
 * Builds the screen that lists saved drafts. It keeps two parallel structures: rows_ holds every
 * row handed in, and shown_ maps each list position to that row's index in rows_, so removing one
 * list entry leaves the indexes of the others valid for chosen() and the remove callback. The
 * first constructor lists the rows at once. The second starts empty, shows the looking status, and
 * waits for fill(), which lists the rows or ends the screen as kNewPass when none were found.
 * update_buttons() enables 再開 and 削除 only when a row is current and the search is over.
 */
#include "screens/resume_list.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/dialog_template.h"
#include "widgets/message_box.h"

namespace mirevo::screens {

using widgets::kSubWindowCaption;
using widgets::template_font;
namespace msgbox = widgets::msgbox;

resume_list::resume_list(std::vector<Row> rows, std::function<bool(int row)> remove,
                         QWidget* parent)
    : QDialog(parent),
      rows_(std::move(rows)),
      remove_(std::move(remove)),
      list_(new QListWidget(this)),
      status_(new QLabel(this)),
      resume_(new QPushButton(QStringLiteral("再開"), this)),
      remove_button_(new QPushButton(QStringLiteral("削除"), this)) {
    setWindowTitle(QString::fromUtf8(kSubWindowCaption));
    setFont(template_font("MS UI Gothic", 10, false));
    auto* heading =
        new QLabel(QStringLiteral("前回の続きがあります。再開する続きを選んでください。\n"
                                  "「新しく作成」を選ぶと、どの続きも消えずに残ります。"),
                   this);
    heading->setTextFormat(Qt::PlainText);
    heading->setBuddy(list_);
    list_->setAccessibleName(QStringLiteral("前回の続き"));
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextFormat(Qt::PlainText);
    status_->hide();
    // list_rows() makes row 0 current before the currentRowChanged connection below exists, so
    // update_buttons() is called by hand at the end of the constructor.
    list_rows();

    auto* buttons = new QDialogButtonBox(this);
    resume_->setDefault(true);
    buttons->addButton(resume_, QDialogButtonBox::AcceptRole);
    buttons->addButton(remove_button_, QDialogButtonBox::ActionRole);
    QPushButton* new_pass =
        buttons->addButton(QStringLiteral("新しく作成"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // kNewPass is 2, which is distinct from Accepted (1) and Rejected (0), so the caller can tell
    // all three outcomes apart from exec() alone.
    connect(new_pass, &QPushButton::clicked, this, [this] { done(kNewPass); });
    connect(remove_button_, &QPushButton::clicked, this, &resume_list::remove_chosen);
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
    connect(list_, &QListWidget::currentRowChanged, this, &resume_list::update_buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(list_);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    resize(460, 260);
    list_->setFocus();
    update_buttons();
}

resume_list::resume_list(std::function<bool(int row)> remove, QWidget* parent)
    : resume_list(std::vector<Row>{}, std::move(remove), parent) {
    // The delegated constructor listed no rows and left no current row; looking_ keeps both
    // buttons disabled even after a row appears.
    looking_ = true;
    status_->setText(QStringLiteral("前回の続きを探しています…"));
    status_->show();
    // Read with the list, which holds the focus, until the drafts are there.
    list_->setAccessibleDescription(status_->text());
    update_buttons();
}

void resume_list::fill(std::vector<Row> rows) {
    looking_ = false;
    status_->hide();
    list_->setAccessibleDescription(QString());
    if (rows.empty()) {
        done(kNewPass);
        return;
    }
    // The new rows replace any earlier ones, and list_rows() rebuilds shown_ as 0..n-1 to match.
    rows_ = std::move(rows);
    list_rows();
    update_buttons();
}

void resume_list::list_rows() {
    list_->clear();
    shown_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        list_->addItem(describe(rows_[i]));
        shown_.push_back(int(i));
    }
    list_->setCurrentRow(0);
}

QString resume_list::describe(const Row& row) {
    return QStringLiteral("%1　質問%2まで　%3")
        .arg(row.title)
        .arg(row.question)
        .arg(row.saved.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
}

int resume_list::chosen() const {
    const int row = list_->currentRow();
    // This maps the list position through shown_. For example, with rows 0, 1 and 2 and list row 1
    // removed, shown_ is {0, 2}, so list row 1 gives rows_ index 2. It returns -1 when no row is
    // current.
    return row >= 0 && row < int(shown_.size()) ? shown_[std::size_t(row)] : -1;
}

void resume_list::remove_chosen() {
    const int row = list_->currentRow();
    if (row < 0) return;
    const QString question =
        QStringLiteral("この続きを削除しますか？入力した答えは失われます。\n") +
        describe(rows_[std::size_t(shown_[std::size_t(row)])]);
    // Enter then goes on with the chosen draft, never deletes another.
    list_->setFocus();
    // A hundred answers go with it: Enter keeps them.
    if (!msgbox::ask_default_no(this, question, QStringLiteral("削除の確認"))) return;
    // The callback gets the rows_ index, not the list position. When it fails, the list and shown_
    // stay untouched.
    if (!remove_(shown_[std::size_t(row)])) return;
    shown_.erase(shown_.begin() + row);
    // takeItem() hands the item back to the caller, so it must be deleted here. shown_ is erased
    // first so the two stay aligned position by position.
    delete list_->takeItem(row);
    if (shown_.empty()) {
        done(kNewPass);  // nothing left to go on with
        return;
    }
    update_buttons();
}

void resume_list::update_buttons() {
    const bool chosen_one = !looking_ && list_->currentRow() >= 0;
    resume_->setEnabled(chosen_one);
    remove_button_->setEnabled(chosen_one);
}

}  // namespace mirevo::screens
