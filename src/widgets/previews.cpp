#include "widgets/previews.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <memory>
#include <string>

#include "files/locked_folder.h"
#include "places/places.h"
#include "writer/designs.h"
#include "writer/modern/page_edition.h"

namespace mirevo::widgets::previews {

namespace {

constexpr const char* kFolderName = "tem_mat";

constexpr std::string_view kOwnPrefix = "mirevo-previews-";

// The folder this program holds.
files::LockedFolder& own() {
    static files::LockedFolder folder;
    return folder;
}

}  // namespace

QStringList candidate_folders() {
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationDirPath());
    QStringList folders;
    for (const auto& folder : places::program_data_folders(program.constData(), kFolderName)) {
        folders << QFile::decodeName(QByteArray(folder.c_str()));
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
    files::LockedFolder& folder = own();
    if (!folder.held()) folder.make(places::preview_base().string(), kOwnPrefix);
    return QFile::decodeName(QByteArray::fromStdString(folder.path()));
}

void remove_own_folder() {
    own().release();
}

void remove_abandoned_folders() {
    files::remove_abandoned_folders(places::preview_base().string(), kOwnPrefix, own());
}

QString write_own_page(const QString& folder, const WizardRecord& record, int design_index) {
    const writer::Design& design = writer::designs()[std::size_t(design_index)];
    auto shown = std::make_unique<WizardRecord>(record);  // the record itself stays as it is
    shown->design.assign(writer::design_name_sjis(design_index), kDesignLimit);
    const QString page = QDir(folder).filePath(
        QString::fromUtf8(design.preview_file.data(), qsizetype(design.preview_file.size())));
    // The design named just above renders in any edition.
    const std::string bytes =
        writer::render_edition(*shown, shown->edition, writer::record_encoding(*shown)).value();
    // A preview needs no flushing to disk: written plainly, it opens at once.
    // It replaces the earlier page by a rename, so that a browser opening it
    // while the pages are written again never reads half a page.
    const QString partial = page + QStringLiteral(".partial");
    QFile file(partial);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) &&
                         file.flush();
    file.close();
    if (written && ::rename(QFile::encodeName(partial).constData(),
                            QFile::encodeName(page).constData()) == 0) {
        return page;
    }
    QFile::remove(partial);
    return {};
}

}  // namespace mirevo::widgets::previews
