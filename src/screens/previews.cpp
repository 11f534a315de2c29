#include "screens/previews.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace mirevo::screens::previews {

namespace {
constexpr const char* kFolderName = "tem_mat";
}

QStringList candidate_folders() {
    QStringList folders{QDir(QCoreApplication::applicationDirPath()).filePath(kFolderName)};
    // The desktop's data folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS), then
    // the folder this build installs into, in case the desktop does not list it.
    QStringList data_folders =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
#ifdef MIREVO_DATA_DIR
    data_folders << QStringLiteral(MIREVO_DATA_DIR);
#endif
    for (const QString& data : data_folders) {
        const QString folder = QDir(data).filePath(QStringLiteral("mirevo/") + kFolderName);
        if (!folders.contains(folder)) folders << folder;
    }
    return folders;
}

QString find_folder(const QStringList& folders) {
    for (const QString& folder : folders) {
        if (QFileInfo(folder).isDir()) return folder;
    }
    return folders.value(0);
}

QByteArray address(const QString& folder, std::string_view file) {
    const QString name = QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()));
    return QUrl::fromLocalFile(QDir(folder).filePath(name)).toEncoded();
}

}  // namespace mirevo::screens::previews
