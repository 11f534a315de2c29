/*
 * Ties the pass to a drafts::Saver: routine saves go to its worker, a final save on a signal runs
 * through ending's last words, and every failure, from the worker or from discarding, ends in at
 * most one warning box per keeper.
 */
#include "app/draft_keeper.h"

#include <QApplication>

#include "app/ending.h"
#include "drafts/draft.h"
#include "widgets/message_box.h"
#include "widgets/system_reason.h"

namespace mirevo {

DraftKeeper::DraftKeeper(QWidget* main_screen)
    : main_screen_(main_screen),
      saver_(drafts::Store(), [this](const Failure<drafts::DraftReason>& failure) {
          // From the worker: the box is shown by the GUI thread.
          QMetaObject::invokeMethod(
              this, [this, error = failure.sys_errno] { report(error); }, Qt::QueuedConnection);
      }) {
    // source_ is read when the signal comes; with none set, nothing is saved.
    ending::set_last_words([this] {
        // A failure goes to the saver's report, as every save's does.
        if (source_) (void)saver_.save_now(drafts::draft_of(*source_()));
    });
}

DraftKeeper::~DraftKeeper() {
    // Clears the last words so a late signal never calls into a destroyed keeper.
    ending::set_last_words({});
}

void DraftKeeper::adopt(drafts::Held held) {
    saver_.adopt(std::move(held));
}

void DraftKeeper::let_go() {
    saver_.let_go();
    // Until follow is called again, a signal saves nothing.
    source_ = nullptr;
}

void DraftKeeper::follow(std::function<std::unique_ptr<WizardRecord>()> source) {
    source_ = std::move(source);
}

void DraftKeeper::save(const WizardRecord& record) {
    saver_.save_later(drafts::draft_of(record));
}

void DraftKeeper::discard() {
    source_ = nullptr;
    if (const drafts::DraftStatus removed = saver_.discard(); !removed) {
        warn_once(QStringLiteral(
                      "途中経過のファイルを消せませんでした。"
                      "次に「作成」を押したとき、終えた回答がまた表示されることがあります。\n") +
                  widgets::system_reason(removed.error().sys_errno));
    }
}

void DraftKeeper::report(int error) {
    warn_once(QStringLiteral("途中経過を保存できませんでした。このまま続けられますが、"
                             "プログラムが異常終了すると、前回保存したところより後に"
                             "入力した内容は失われます。\n") +
              widgets::system_reason(error));
}

void DraftKeeper::warn_once(const QString& text) {
    if (warned_) return;
    warned_ = true;
    QWidget* shown = QApplication::activeModalWidget();
    widgets::msgbox::warn(shown ? shown : main_screen_, text);
}

}  // namespace mirevo
