/*
 * Opens a written page for an edit pass. open_written_page reads the file under the reader's size
 * limit and parses it with reader::read_page. Either failure becomes one warning box with the
 * shown path and the reason, and nothing is returned. A page changed after it was written prompts
 * the user unless the caller passes HandChange::accept. The record returned carries the page's
 * absolute path and starts at question 1.
 */
#include "app/page_opening.h"

#include <QDir>
#include <QFile>

#include "files/input.h"
#include "reader/page_reader.h"
#include "widgets/message_box.h"
#include "widgets/system_reason.h"

namespace mirevo {

namespace {

QString shown_failure(const reader::ReadFailure& failure) {
    return QString::fromStdString(reader::failure_message(failure));
}

// Why the file could not be read, as the box says it.
QString shown_input_failure(const files::InputFailure& failure) {
    // not_a_file and no_writer share one text, too_large reuses the reader's own message, and
    // cannot_open and read_error fall through to the system's text for errno.
    switch (failure.reason) {
        case files::InputReason::not_a_file:
        case files::InputReason::no_writer:
            return QStringLiteral("ファイルではありません。");
        case files::InputReason::too_large:
            return shown_failure(fail(reader::Reason::too_large));
        case files::InputReason::cannot_open:
        case files::InputReason::read_error:
            break;
    }
    return widgets::system_reason(failure.sys_errno);
}

void cannot_open(QWidget* owner, const std::filesystem::path& path, const QString& why) {
    widgets::msgbox::warn(
        owner, QStringLiteral("ページを開けませんでした。\n%1\n%2").arg(shown_path(path), why));
}

// Returns true only when the user confirms. The box shows the first differing line's number and
// text.
bool lose_hand_change(QWidget* owner, const reader::Difference& difference) {
    return widgets::msgbox::ask_default_no(
        owner, QStringLiteral("このページは書き出した後に手で変更されています。"
                              "続けると、その変更は失われます。続けますか？\n\n"
                              "最初に違う行: %1 行目 %2")
                   .arg(difference.line)
                   .arg(QString::fromStdString(difference.text)));
}

}  // namespace

std::optional<WizardRecord> open_written_page(const std::filesystem::path& path, QWidget* owner,
                                              HandChange hand_change) {
    // A file named "-" is a file here, never standard input.
    const std::string name = path.native() == "-" ? "./-" : path.native();
    const files::InputResult file = files::read_input(name, reader::kMaxPageBytes);
    if (!file) {
        cannot_open(owner, path, shown_input_failure(file.error()));
        return std::nullopt;
    }
    reader::ReadResult result = reader::read_page(*file);
    if (!result) {
        cannot_open(owner, path, shown_failure(result.error()));
        return std::nullopt;
    }
    reader::ReadPage& read = *result;
    // With HandChange::accept a hand change is neither shown nor refused.
    if (read.changed && hand_change == HandChange::ask && !lose_hand_change(owner, *read.changed)) {
        return std::nullopt;
    }
    // "./a/../p.html" opened from /home/u becomes /home/u/p.html, so later writes go back to the
    // page's own folder whatever the current folder is.
    read.record.page = std::filesystem::absolute(path).lexically_normal().native();
    read.record.q_no = 1;
    return std::move(read.record);
}

QString shown_path(const std::filesystem::path& path) {
    // decodeName turns the path's local 8-bit bytes into text for display.
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray(path.c_str())));
}

QString shown_page_name(const std::string& page) {
    return QFile::decodeName(
        QByteArray::fromStdString(std::filesystem::path(page).filename().native()));
}

}  // namespace mirevo
