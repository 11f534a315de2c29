#pragma once

// Answers live in the record as Shift-JIS with CR LF line breaks, at most 999
// bytes. The answer edit shows them as Qt text and is held to that budget while
// the user types, so that what is stored is always exactly what is shown.

#include <QObject>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <string_view>

class QLabel;
class QPlainTextEdit;

namespace mirevo::widgets {

namespace answer_text {

// The record's bytes for an edit's text: line breaks as CR LF, characters that
// Shift-JIS cannot hold as decimal references ("&#128512;"). Never more than
// `max_bytes`; a character or reference that does not fit is left out whole.
std::string to_record(const QString& shown, std::size_t max_bytes);

// The edit's text for stored bytes: CR LF as line breaks, and a reference that
// stands for a character Shift-JIS cannot hold shown as that character, so
// that storing the text again gives the same bytes.
QString from_record(std::string_view stored);

// How many bytes `text` takes in the record.
std::size_t stored_size(const QString& text);

// Length in UTF-16 units of the longest beginning of `text`, made of whole
// characters (grapheme clusters), whose stored size is at most `room`.
qsizetype fitting_length(QStringView text, std::size_t room);

}  // namespace answer_text

// Holds a plain-text edit to a byte budget. Whatever arrives (typing, paste,
// drop, an input method's commit, undo) is cut back to the part of the new text
// that fits, at a character boundary; the cut joins the change's undo step.
class answer_limiter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(answer_limiter)

public:
    answer_limiter(QPlainTextEdit* edit, std::size_t max_bytes);

    // Shows `text` as a fresh text (no undo history), cut to the budget.
    void set_text(const QString& text);
    std::size_t max_bytes() const { return max_bytes_; }
    std::size_t room() const { return max_bytes_ - used_; }
    // The budget is spent, or a change was cut and nothing has been deleted
    // since: a cut can leave room too small for the next character.
    bool limit_reached() const { return cut_ || room() == 0; }

signals:
    void room_changed(std::size_t room);

private:
    void on_text_changed();
    void cut_back(const QString& now);
    void take(const QString& text, std::size_t size);

    QPlainTextEdit* edit_;
    std::size_t max_bytes_;
    QString accepted_;  // the last text within the budget
    std::size_t used_ = 0;
    bool cut_ = false;
    bool changing_ = false;  // the limiter itself is changing the text
};

// Keeps `label` showing the limiter's room as "残り N バイト", also as its
// accessible name for screen readers; while the limit is reached the count is
// red and the label's tip and accessible description say so.
void show_room_in(QLabel* label, answer_limiter* limiter);

}  // namespace mirevo::widgets
