#include "app/page_opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <variant>

#include "reader/page_reader.h"
#include "widgets/message_box.h"
#include "widgets/system_reason.h"

namespace mirevo {

namespace {

struct FileRead {
    std::string bytes;
    int error = 0;          // errno of a failed open or read
    bool not_file = false;  // a folder, a device, a pipe
    bool too_large = false;
};

// The whole file, or why not. A pipe or a device is opened without waiting
// and never read, so that nothing can make the program wait on it.
FileRead read_file(const std::filesystem::path& path) {
    FileRead read;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        read.error = errno;
        return read;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        read.not_file = true;
    } else if (std::size_t(status.st_size) > reader::kMaxPageBytes) {
        read.too_large = true;
    } else {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) read.error = errno;
            if (n <= 0) break;
            read.bytes.append(buffer, std::size_t(n));
            if (read.bytes.size() > reader::kMaxPageBytes) {
                read.too_large = true;
                break;
            }
        }
    }
    ::close(fd);
    return read;
}

QString shown_failure(reader::Failure failure) {
    switch (failure) {
        case reader::Failure::too_large:
            return QStringLiteral("このファイルはページとしては大きすぎます。");
        case reader::Failure::newer_version:
            return QStringLiteral(
                "新しい版のプログラムで書き出されたページです。この版では開けません。");
        case reader::Failure::not_readable:
            break;
    }
    return QStringLiteral(
        "このプログラムで書き出したページではないか、書き出した後に大きく変更されています。");
}

void cannot_open(QWidget* owner, const std::filesystem::path& path, const QString& why) {
    widgets::msgbox::warn(
        owner, QStringLiteral("ページを開けませんでした。\n%1\n%2").arg(shown_path(path), why));
}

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
    const FileRead file = read_file(path);
    if (file.error != 0) {
        cannot_open(owner, path, widgets::system_reason(file.error));
        return std::nullopt;
    }
    if (file.not_file) {
        cannot_open(owner, path, QStringLiteral("ファイルではありません。"));
        return std::nullopt;
    }
    if (file.too_large) {
        cannot_open(owner, path, shown_failure(reader::Failure::too_large));
        return std::nullopt;
    }
    reader::ReadResult result = reader::read_page(file.bytes);
    if (const auto* failure = std::get_if<reader::Failure>(&result)) {
        cannot_open(owner, path, shown_failure(*failure));
        return std::nullopt;
    }
    reader::ReadPage& read = std::get<reader::ReadPage>(result);
    if (read.changed && hand_change == HandChange::ask && !lose_hand_change(owner, *read.changed)) {
        return std::nullopt;
    }
    read.record.page = std::filesystem::absolute(path).lexically_normal().native();
    read.record.q_no = 1;
    return std::move(read.record);
}

QString shown_path(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QFile::decodeName(QByteArray(path.c_str())));
}

QString shown_page_name(const std::string& page) {
    return QFile::decodeName(
        QByteArray::fromStdString(std::filesystem::path(page).filename().native()));
}

}  // namespace mirevo
