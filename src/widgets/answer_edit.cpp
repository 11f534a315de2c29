#include "widgets/answer_edit.h"

#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <algorithm>
#include <optional>

#include "text/encoding.h"
#include "text/sjis.h"

namespace mirevo::widgets {

namespace answer_text {

namespace {

std::string utf8_with_crlf(const QString& text) {
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return crlf.toStdString();
}

// Stored size of one character; plain ASCII needs no conversion.
std::size_t cluster_size(QStringView cluster) {
    if (cluster.size() == 1 && cluster[0].unicode() < 0x80) {
        return cluster[0] == QLatin1Char('\n') ? 2 : 1;
    }
    return encoding::to_sjis(cluster.toString().toStdString()).size();
}

// The stored size of `text` when it is at most `max_bytes`. Every UTF-16 unit
// takes at least one byte in the record, so a longer text (a huge paste) is
// known to be over without converting any of it.
std::optional<std::size_t> size_within(const QString& text, std::size_t max_bytes) {
    if (static_cast<std::size_t>(text.size()) > max_bytes) return std::nullopt;
    const encoding::Fitted fitted = encoding::to_sjis_within(utf8_with_crlf(text), max_bytes);
    if (fitted.cut) return std::nullopt;
    return fitted.sjis.size();
}

// The character a decimal reference stands for, when it is one that Shift-JIS
// cannot hold and written exactly as to_sjis writes it.
std::optional<QString> referenced_character(const QRegularExpressionMatch& match) {
    bool ok = false;
    const uint code_point = match.capturedView(1).toUInt(&ok);
    if (!ok || code_point == 0 || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF)) {
        return std::nullopt;
    }
    const char32_t ucs4 = code_point;
    const QString character = QString::fromUcs4(&ucs4, 1);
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
    const std::string lines = sjis::replace_all(stored, "\r\n", "\n");
    const QString text = QString::fromStdString(encoding::to_utf8(lines));

    static const QRegularExpression reference(QStringLiteral("&#([0-9]{1,7});"));
    QString shown;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : reference.globalMatch(text)) {
        const auto character = referenced_character(match);
        if (!character) continue;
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

qsizetype fitting_length(QStringView text, std::size_t room) {
    // At least one byte per UTF-16 unit: nothing past `room` + 1 units can fit,
    // and the boundary finder reads all it is given. Whether a position is a
    // boundary depends only on the characters up to it, so cutting the text
    // moves none of the boundaries that count.
    const QStringView head =
        room < static_cast<std::size_t>(text.size()) ? text.left(qsizetype(room) + 1) : text;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, head);
    qsizetype start = 0;
    std::size_t used = 0;
    for (qsizetype end = clusters.toNextBoundary(); end > 0; end = clusters.toNextBoundary()) {
        used += cluster_size(head.mid(start, end - start));
        if (used > room) break;
        start = end;
    }
    return start;
}

}  // namespace answer_text

answer_limiter::answer_limiter(QPlainTextEdit* edit, std::size_t max_bytes)
    : QObject(edit), edit_(edit), max_bytes_(max_bytes) {
    connect(edit_, &QPlainTextEdit::textChanged, this, &answer_limiter::on_text_changed);
    on_text_changed();
}

void answer_limiter::set_text(const QString& text) {
    const QString fitting = text.left(answer_text::fitting_length(text, max_bytes_));
    changing_ = true;
    edit_->setPlainText(fitting);
    changing_ = false;
    cut_ = fitting.size() < text.size();
    take(fitting, answer_text::stored_size(fitting));
}

void answer_limiter::on_text_changed() {
    if (changing_) return;
    const QString now = edit_->toPlainText();
    const std::optional<std::size_t> size = answer_text::size_within(now, max_bytes_);
    if (!size) {
        cut_back(now);
        return;
    }
    // Deleting makes room again, so the sign of the last cut goes.
    if (*size < used_) cut_ = false;
    take(now, *size);
}

void answer_limiter::take(const QString& text, std::size_t size) {
    accepted_ = text;
    used_ = size;
    emit room_changed(room());
}

// The new part of `now` is what lies between the beginning and the end that it
// shares with the last accepted text; of that part, the longest beginning that
// fits stays.
void answer_limiter::cut_back(const QString& now) {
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

    const qsizetype inserted = now.size() - prefix - suffix;
    const std::optional<std::size_t> rest =
        answer_text::size_within(now.left(prefix) + now.right(suffix), max_bytes_);
    qsizetype from = 0;
    qsizetype to = 0;
    if (rest) {
        from = prefix + answer_text::fitting_length(QStringView(now).mid(prefix, inserted),
                                                    max_bytes_ - *rest);
        to = prefix + inserted;
    } else {  // the rest alone is too long: keep the beginning of the whole text
        from = answer_text::fitting_length(now, max_bytes_);
        to = now.size();
    }

    changing_ = true;
    QTextCursor cursor(edit_->document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(static_cast<int>(from));
    cursor.setPosition(static_cast<int>(to), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    changing_ = false;

    cut_ = true;
    const QString kept = edit_->toPlainText();
    take(kept, answer_text::stored_size(kept));
}

void show_room_in(QLabel* label, answer_limiter* limiter) {
    const auto show = [label, limiter] {
        const QString text = QStringLiteral("残り %1 バイト").arg(limiter->room());
        label->setText(text);
        label->setAccessibleName(text);
        const bool reached = limiter->limit_reached();
        const QString note =
            reached ? QStringLiteral("上限の%1バイトに達しました").arg(limiter->max_bytes())
                    : QString();
        label->setToolTip(note);
        label->setAccessibleDescription(note);
        if (reached) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            label->setPalette(palette);
        } else {
            label->setPalette(QPalette());  // back to the colour it inherits
        }
    };
    QObject::connect(limiter, &answer_limiter::room_changed, label, show);
    show();
}

}  // namespace mirevo::widgets
