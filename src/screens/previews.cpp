#include "screens/previews.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/descriptor.h"
#include "places/places.h"
#include "writer/designs.h"
#include "writer/page_edition.h"

namespace mirevo::screens::previews {

namespace {

constexpr const char* kFolderName = "tem_mat";

constexpr std::string_view kOwnPrefix = "mirevo-previews-";
constexpr const char* kLockName = ".lock";
// A folder without a lock younger than this may be one another instance is
// making right now.
constexpr std::time_t kLocklessGrace = 60;

using files::Descriptor;

QString base_folder() {
    return QFile::decodeName(QByteArray(places::preview_base().c_str()));
}

// Opens `name` in `parent` as a folder, never through a symbolic link.
Descriptor open_folder(int parent, const char* name) {
    return Descriptor(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::vector<std::string> names_in(int folder) {
    std::vector<std::string> names;
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return names;
    DIR* listing = ::fdopendir(copy);
    if (listing == nullptr) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(listing);
    return names;
}

void remove_folder(int parent, const char* name);

// Everything in `folder` goes; links go themselves, never what they lead to.
// The names are read first: entries removed while a listing is read may be
// skipped by it.
void empty_folder(int folder) {
    for (const std::string& name : names_in(folder)) {
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(status.st_mode)) {
            remove_folder(folder, name.c_str());
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
}

void remove_folder(int parent, const char* name) {
    const Descriptor folder = open_folder(parent, name);
    if (!folder) return;
    empty_folder(folder.get());
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// The folder this program holds.
struct OwnFolder final {
    QByteArray base;  // the folder it is in, as the file system spells it
    std::string name;
    Descriptor lock;

    ~OwnFolder() { release(); }

    QString path() const { return QFile::decodeName(base + '/' + name.c_str()); }

    void make() {
        const QByteArray in = QFile::encodeName(base_folder());
        std::string pattern = in.toStdString() + '/' + std::string(kOwnPrefix) + "XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;  // made for the user alone
        const std::string made = pattern.substr(std::size_t(in.size()) + 1);
        const Descriptor parent(::open(in.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const Descriptor folder = open_folder(parent.get(), made.c_str());
        // The lock is taken under another name and then renamed, so that no
        // other instance ever finds it free in a folder that is in use.
        Descriptor taken(::openat(folder.get(), ".lock-new",
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!taken || ::flock(taken.get(), LOCK_EX | LOCK_NB) != 0 ||
            ::renameat(folder.get(), ".lock-new", folder.get(), kLockName) != 0) {
            // A folder it cannot hold could be taken from under it: none then.
            remove_folder(parent.get(), made.c_str());
            return;
        }
        base = in;
        name = made;
        lock = std::move(taken);
    }

    void release() {
        if (!lock) return;
        const Descriptor parent(::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (parent) remove_folder(parent.get(), name.c_str());
        lock = Descriptor();  // held until gone, so that no other instance steps in
        base.clear();
        name.clear();
    }
};

OwnFolder& own() {
    static OwnFolder folder;
    return folder;
}

// Whether `folder`, of this user, was left behind. A running program holds its
// lock; the one taken here is held until the folder is gone.
bool abandoned(int folder, Descriptor& lock) {
    struct stat status {};
    if (::fstat(folder, &status) != 0 || status.st_uid != ::geteuid()) return false;
    const int fd = ::openat(folder, kLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // No lock: made by an earlier version, or being made by another instance now.
        return errno == ENOENT && std::time(nullptr) - status.st_mtime >= kLocklessGrace;
    }
    lock = Descriptor(fd);
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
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
    OwnFolder& folder = own();
    if (!folder.lock) folder.make();
    return folder.lock ? folder.path() : QString();
}

void remove_own_folder() {
    own().release();
}

void remove_abandoned_folders() {
    const QByteArray base = QFile::encodeName(base_folder());
    const Descriptor parent(::open(base.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent) return;
    const OwnFolder& mine = own();
    for (const std::string& name : names_in(parent.get())) {
        if (!name.starts_with(kOwnPrefix)) continue;
        if (mine.lock && mine.base == base && mine.name == name) continue;
        const Descriptor folder = open_folder(parent.get(), name.c_str());
        if (!folder) continue;  // not a folder, or a link to one
        Descriptor lock;
        if (!abandoned(folder.get(), lock)) continue;
        empty_folder(folder.get());
        ::unlinkat(parent.get(), name.c_str(), AT_REMOVEDIR);
    }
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

}  // namespace mirevo::screens::previews
