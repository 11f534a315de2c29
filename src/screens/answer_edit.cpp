/*
 * Converts answers between the edit's UTF-8 text and the record's Shift-JIS bytes, and holds an
 * edit to a byte limit. to_record and from_record convert in each direction; stored_size and
 * fitting_length measure in stored bytes, where a line break counts two for CR LF. answer_limiter
 * watches the edit's textChanged, accepts text that fits, and removes what overflows from the
 * newly typed part. It emits room_changed with the room left after each accepted or cut text.
 */
#include "screens/answer_edit.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <algorithm>
#include <optional>

#include "text/encoding.h"
#include "text/sjis.h"

namespace mirevo::screens {

namespace answer_text {

namespace {

std::string utf8_with_crlf(const QString& text) {
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return crlf.toStdString();
}

// Stored size of one character; plain ASCII needs no conversion.
std::size_t cluster_size(QStringView cluster) {
    // A lone ASCII character stores as itself, except "\n", which stores as CR LF.
    if (cluster.size() == 1 && cluster[0].unicode() < 0x80) {
        return cluster[0] == QLatin1Char('\n') ? 2 : 1;
    }
    return encoding::to_sjis(cluster.toString().toStdString()).size();
}

// The character a decimal reference stands for, when it is one that Shift-JIS
// cannot hold and written exactly as to_sjis writes it.
std::optional<QString> referenced_character(const QRegularExpressionMatch& match) {
    bool ok = false;
    const uint code_point = match.capturedView(1).toUInt(&ok);
    // Refuses zero, values past U+10FFFF and surrogates, which no character can be.
    if (!ok || code_point == 0 || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF)) {
        return std::nullopt;
    }
    const char32_t ucs4 = code_point;
    const QString character = QString::fromUcs4(&ucs4, 1);
    // Only a reference that to_sjis would write for this very character counts, so an "&#...;"
    // that the user typed stays as text.
    if (encoding::to_sjis(character.toStdString()) != match.captured(0).toStdString()) {
        return std::nullopt;
    }
    return character;
}

}  // namespace

std::string to_record(const QString& shown, std::size_t max_bytes) {
    return encoding::to_sjis_within(utf8_with_crlf(shown), max_bytes).sjis;
}

QString from_record(std::string_view stored) {
    // Record line breaks are CR LF; the edit shows LF.
    const std::string lines = sjis::replace_all(stored, "\r\n", "\n");
    const QString text = QString::fromStdString(encoding::to_utf8(lines));

    static const QRegularExpression reference(QStringLiteral("&#([0-9]{1,7});"));
    QString shown;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : reference.globalMatch(text)) {
        const auto character = referenced_character(match);
        if (!character) continue;
        // Copies the text between the last replaced reference and this one.
        shown += QStringView(text).mid(done, match.capturedStart() - done);
        shown += *character;
        done = match.capturedEnd();
    }
    shown += QStringView(text).mid(done);
    return shown;
}

std::size_t stored_size(const QString& text) {
    return encoding::to_sjis(utf8_with_crlf(text)).size();
}

qsizetype fitting_length(const QString& text, std::size_t room) {
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    std::size_t used = 0;
    // toNextBoundary gives -1 past the last cluster, which ends the loop. With room 3 and "ab\nc":
    // a makes 1, b 2, and "\n" 4, over 3, so 2 is returned.
    for (qsizetype end = clusters.toNextBoundary(); end > 0; end = clusters.toNextBoundary()) {
        used += cluster_size(QStringView(text).mid(start, end - start));
        if (used > room) break;
        start = end;
    }
    return start;
}

}  // namespace answer_text

answer_limiter::answer_limiter(QPlainTextEdit* edit, std::size_t max_bytes)
    : QObject(edit), edit_(edit), max_bytes_(max_bytes) {
    connect(edit_, &QPlainTextEdit::textChanged, this, &answer_limiter::on_text_changed);
    // Sets accepted_, used_ and the room shown for the edit's initial text.
    on_text_changed();
}

void answer_limiter::set_text(const QString& text) {
    // Cut before it is set, so on_text_changed accepts it without cutting.
    const QString fitting = text.left(answer_text::fitting_length(text, max_bytes_));
    accepted_ = fitting;
    edit_->setPlainText(fitting);
    on_text_changed();
}

void answer_limiter::on_text_changed() {
    // Skips the textChanged raised by cut_back's own removal.
    if (cutting_) return;
    const QString now = edit_->toPlainText();
    const std::size_t size = answer_text::stored_size(now);
    if (size > max_bytes_) {
        cut_back(now, size);
        return;
    }
    accepted_ = now;
    used_ = size;
    emit room_changed(room());
}

// The new part of `now` is what lies between the beginning and the end that it
// shares with the last accepted text; of that part, the longest beginning that
// fits stays.
void answer_limiter::cut_back(const QString& now, std::size_t size) {
    // Compares against the last accepted text: "abc" becoming "abXYc" gives prefix 2 and suffix 1,
    // so "XY" is the new part.
    const qsizetype common = std::min(now.size(), accepted_.size());
    qsizetype prefix = 0;
    while (prefix < common && now[prefix] == accepted_[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix &&
           now[now.size() - 1 - suffix] == accepted_[accepted_.size() - 1 - suffix]) {
        ++suffix;
    }
    // Never split a surrogate pair between the kept and the new part.
    if (prefix > 0 && now[prefix - 1].isHighSurrogate()) --prefix;
    if (suffix > 0 && now[now.size() - suffix].isLowSurrogate()) --suffix;

    const QString inserted = now.mid(prefix, now.size() - prefix - suffix);
    // The bytes of everything outside the new part.
    const std::size_t rest = size - answer_text::stored_size(inserted);
    qsizetype from = 0;
    qsizetype to = 0;
    if (rest <= max_bytes_) {
        from = prefix + answer_text::fitting_length(inserted, max_bytes_ - rest);
        to = prefix + inserted.size();
    } else {  // the rest alone is too long: keep the beginning of the whole text
        from = answer_text::fitting_length(now, max_bytes_);
        to = now.size();
    }

    cutting_ = true;
    QTextCursor cursor(edit_->document());
    // Joins the removal to the user's edit, so one undo takes back both.
    cursor.joinPreviousEditBlock();
    cursor.setPosition(static_cast<int>(from));
    cursor.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    cutting_ = false;

    // Reread after the cut, since the stored text is what remains in the edit.
    accepted_ = edit_->toPlainText();
    used_ = answer_text::stored_size(accepted_);
    emit room_changed(room());
}

}  // namespace mirevo::screens
