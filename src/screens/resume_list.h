#pragma once

// The drafts that can be taken up again, when there is more than one: the
// set's title, the question reached and when it was saved, newest first.
// "再開" goes on with the chosen draft, "削除" removes it once the user has
// confirmed (Enter keeps it), "新しく作成" starts a new pass and keeps every
// draft; "キャンセル", Escape and the close box return to the main screen with
// every draft as it was. The screen may show before the drafts are found
// (a folder can hold thousands of other files): it then says that it is
// looking, and lists them once fill() brings them.

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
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
    // The screen while the drafts are still looked for.
    explicit resume_list(std::function<bool(int row)> remove, QWidget* parent = nullptr);

    // Lists the drafts found; with none the screen ends as kNewPass.
    void fill(std::vector<Row> rows);
    bool looking() const { return looking_; }

    // The result of exec() when "新しく作成" is chosen, or the last draft is
    // removed; QDialog::Accepted goes on with chosen(), Rejected cancels.
    static constexpr int kNewPass = 2;

    // The row to go on with once the screen is accepted.
    int chosen() const;

    static QString describe(const Row& row);

private:
    void list_rows();
    void remove_chosen();
    void update_buttons();

    std::vector<Row> rows_;
    std::vector<int> shown_;  // the rows still listed, in list order
    std::function<bool(int)> remove_;
    QListWidget* list_;
    QLabel* status_;
    bool looking_ = false;
    QPushButton* resume_;
    QPushButton* remove_button_;
};

}  // namespace mirevo::screens
