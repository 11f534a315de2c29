#include "screens/previews.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "writer/designs.h"
#include "writer/page_writer.h"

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

QString own_folder() {
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !folder->isValid()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString base = runtime.isEmpty() ? QDir::tempPath() : runtime;
        // QTemporaryDir makes the folder for its owner alone.
        folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/mirevo-previews-XXXXXX"));
    }
    return folder->isValid() ? folder->path() : QString();
}

QString write_own_page(const QString& folder, const WizardRecord& record, int design_index) {
    const writer::Design& design = writer::designs()[std::size_t(design_index)];
    auto shown = std::make_unique<WizardRecord>(record);  // the record itself stays as it is
    shown->design.assign(writer::design_name_sjis(design_index), kDesignLimit);
    const QString page = QDir(folder).filePath(
        QString::fromUtf8(design.preview_file.data(), qsizetype(design.preview_file.size())));
    const std::string bytes = writer::render_page(*shown);
    // A preview needs no flushing to disk: written plainly, it opens at once.
    QFile file(page);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) &&
                         file.flush();
    return written ? page : QString();
}

}  // namespace mirevo::screens::previews
