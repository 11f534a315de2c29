#include "screens/previews.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace mirevo::screens::previews {

namespace {
constexpr const char* kFolderName = "tem_mat";
}

QStringList candidate_folders() {
    QStringList folders{QDir(QCoreApplication::applicationDirPath()).filePath(kFolderName)};
#ifdef MIREVO_DATA_DIR
    folders << QDir(QStringLiteral(MIREVO_DATA_DIR)).filePath(kFolderName);
#endif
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
