/*
 * Keeps the single draft file in the XDG state folder. load() reads at most one byte past the size
 * limit, decodes it into a WizardRecord and turns any failure into a reason for the user. save()
 * encodes a record and replaces the file through QSaveFile, so a failed write leaves the earlier
 * draft in place. set_aside() renames an unreadable draft with a timestamp suffix, and remove()
 * deletes it.
 */
#include "app/draft_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "record/draft.h"

namespace mirevo::drafts {

namespace {

// Larger than any draft can be (a hundred answers of 999 bytes and a title).
constexpr qint64 kMostBytes = 200 * 1024;

// XDG_STATE_HOME is used only when it is set and absolute; otherwise $HOME/.local/state is used,
// so "rel/dir" gives $HOME/.local/state/mirevo.
QString state_folder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory specification says to ignore a relative path.
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return base + QStringLiteral("/mirevo");
}

// DecodeError::none maps to an empty string, so a successful decode never sets a problem.
QString problem_of(draft::DecodeError error) {
    switch (error) {
        case draft::DecodeError::none:
            return {};
        case draft::DecodeError::not_a_draft:
            return QStringLiteral("このプログラムの続きのファイルではありません。");
        case draft::DecodeError::newer_version:
            return QStringLiteral("新しい版のプログラムで保存されています。");
        case draft::DecodeError::damaged:
            return QStringLiteral("ファイルが途中で切れているか、壊れています。");
    }
    // Reached only for a value outside the enum's cases.
    return {};
}

}  // namespace

QString path() {
    return state_folder() + QStringLiteral("/draft");
}

bool exists() {
    return QFileInfo::exists(path());
}

Loaded load() {
    Loaded loaded;
    QFile file(path());
    // A missing file is not a problem: both fields stay empty, which callers take as no draft.
    if (!file.exists()) return loaded;
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.problem = file.errorString();
        return loaded;
    }
    // The extra byte exposes an oversized file: 204801 bytes read is more than kMostBytes, so the
    // file is rejected as not_a_draft without being decoded.
    const QByteArray bytes = file.read(kMostBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        loaded.problem = file.errorString();
        return loaded;
    }
    auto record = std::make_unique<WizardRecord>();
    const draft::DecodeError error =
        bytes.size() > kMostBytes
            ? draft::DecodeError::not_a_draft
            : draft::decode({bytes.constData(), std::size_t(bytes.size())}, *record);
    if (error == draft::DecodeError::none) {
        // The record is handed over only on success, so a non-null record always holds a decoded
        // draft.
        loaded.record = std::move(record);
    } else {
        loaded.problem = problem_of(error);
    }
    return loaded;
}

QString save(const WizardRecord& record) {
    const QString folder = state_folder();
    // Answers are private: the folder is the user's alone.
    if (!QDir().mkpath(folder)) return QStringLiteral("フォルダ %1 を作れません").arg(folder);
    // Runs on every save, so a folder that already existed is also narrowed to its owner.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::string bytes = draft::encode(record);
    // After a short write, cancelWriting discards the temporary file and the earlier draft stays
    // untouched.
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    // Flushes to disk, then renames over the earlier draft.
    if (!file.commit()) return file.errorString();
    // An empty string means the draft was saved.
    return {};
}

void remove() {
    // The result is ignored, so removing a draft that does not exist is no error.
    QFile::remove(path());
}

QString set_aside() {
    // The suffix is the local time to the millisecond, which keeps repeated set-asides apart.
    const QString aside =
        path() + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // On a failed rename the draft stays where it was and the caller gets an empty string.
    return QFile::rename(path(), aside) ? aside : QString();
}

}  // namespace mirevo::drafts
