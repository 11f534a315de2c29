#pragma once

// The questions of the pass in a list, to go straight to one of them: each
// row the number, a mark when it has an answer and the start of the question
// on one line. The question on screen is chosen when the list opens; Enter,
// a double-click or "移動" go to the chosen one, Escape and "キャンセル" leave
// everything as it was. Typing a number (9 then 0) chooses that question.

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <vector>

class QTreeWidget;

namespace mirevo::screens {

class jump_list final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(jump_list)

public:
    struct Row {
        QString question;  // as the answer screen shows it; line breaks are allowed
        bool answered = false;
    };

    // `rows` are the questions from 1 on; `current` is the question on screen.
    jump_list(const std::vector<Row>& rows, int current, QWidget* parent = nullptr);

    // The question (from 1) chosen in the list; 0 when none is.
    int chosen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fill(const std::vector<Row>& rows);
    void choose(int question);
    void type_digit(int digit);

    QTreeWidget* list_;
    // The number typed so far, and when its last digit came.
    int typed_ = 0;
    QElapsedTimer typed_at_;
};

}  // namespace mirevo::screens
