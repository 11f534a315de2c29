#pragma once

// The drafts that can be taken up again, when there is more than one: the
// set's title, the question reached and when it was saved, newest first.
// "再開" goes on with the chosen draft, "削除" removes it once the user has
// confirmed (Enter keeps it), "新しく作成" starts a new pass and keeps every
// draft; "キャンセル", Escape and the close box return to the main screen with
// every draft as it was.

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

namespace mirevo::screens {

class resume_list final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(resume_list)

public:
    struct Row {
        QString title;
        int question = 1;
        QDateTime saved;
    };

    // `remove` removes the draft of a row; false when it could not (it has
    // then said why).
    resume_list(std::vector<Row> rows, std::function<bool(int row)> remove,
                QWidget* parent = nullptr);

    // The result of exec() when "新しく作成" is chosen, or the last draft is
    // removed; QDialog::Accepted goes on with chosen(), Rejected cancels.
    static constexpr int kNewPass = 2;

    // The row to go on with once the screen is accepted.
    int chosen() const;

    static QString describe(const Row& row);

private:
    void remove_chosen();
    void update_buttons();

    std::vector<Row> rows_;
    std::vector<int> shown_;  // the rows still listed, in list order
    std::function<bool(int)> remove_;
    QListWidget* list_;
    QPushButton* resume_;
    QPushButton* remove_button_;
};

}  // namespace mirevo::screens
