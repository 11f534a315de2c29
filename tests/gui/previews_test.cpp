// The private folder of the user's own previews: held while its program runs,
// removed on request, and cleared away by a later run once its program is gone.

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "support/support.h"
#include "widgets/previews.h"

using namespace mirevo;
using namespace mirevo::test;
namespace fs = std::filesystem;
namespace previews = mirevo::widgets::previews;

namespace {

// Set in the environment of a copy of this program that makes its folder,
// writes a page into it, prints the page's path and holds the folder until
// its input ends.
constexpr const char* kHoldMode = "MIREVO_TEST_HOLD_PREVIEWS";

// Runs in the child: if no page gets written it returns 1 without printing, so start_holder waits
// in vain and returns empty.
int hold_a_folder() {
    const auto record = std::make_unique<WizardRecord>();
    const QString page = previews::write_own_page(previews::own_folder(), *record, 0);
    if (page.isEmpty()) return 1;
    // encodeName gives the path in local 8-bit bytes, which the parent reads back with
    // fromLocal8Bit.
    std::printf("%s\n", QFile::encodeName(page).constData());
    // stdout is a pipe here, so without the flush the parent would not see the line until the
    // child ends.
    std::fflush(stdout);
    char byte;
    // Blocks until the parent closes the child's input (end of file) or a read fails; the folder
    // is held until then.
    while (::read(STDIN_FILENO, &byte, 1) > 0) {
    }
    // This is the normal exit, after which the test expects the folder to be gone.
    return 0;
}

QString qpath(const fs::path& path) {
    return QFile::decodeName(path.c_str());
}

// Starts a holder with its folder under `base`; the path of the page it wrote,
// or empty when it wrote none.
QString start_holder(QProcess& child, const fs::path& base) {
    // The child gets the parent's environment, with its runtime folder moved under base and the
    // hold mode switched on.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), qpath(base));
    environment.insert(QString::fromLatin1(kHoldMode), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // The child's errors go to the test's stderr, while stdout stays readable for the page path.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child is this same test program, which main sends to hold_a_folder.
    child.start(QCoreApplication::applicationFilePath(), {});
    // The loop lasts until a whole line is there; a 60-second wait with nothing new, or the
    // child's end, gives empty.
    while (!child.canReadLine()) {
        if (!child.waitForReadyRead(60000)) return {};
    }
    // trimmed drops the newline printed after the path.
    return QString::fromLocal8Bit(child.readLine()).trimmed();
}

// Two minutes old, long past the grace given to a folder without a lock.
void make_old(const fs::path& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(2));
}

// A folder as a holder leaves it: pages, a folder below, and a link out that
// removing it must not follow.
void fill(const fs::path& folder, const fs::path& outside) {
    fs::create_directories(folder / "sub");
    // owner_all gives the folder the 0700 mode it gets from its holder.
    fs::permissions(folder, fs::perms::owner_all);
    write_file(folder / "1-1.htm", "<HTML></HTML>");
    write_file(folder / "sub/page.htm", "<HTML></HTML>");
    // The link points at outside, whose keep.txt every row checks is still there.
    fs::create_directory_symlink(outside, folder / "outside");
}

void chown_all(const fs::path& folder, uid_t user) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // lchown changes the links themselves and leaves their targets with their owner.
        QCOMPARE(::lchown(entry.path().c_str(), user, user), 0);
    }
    QCOMPARE(::lchown(folder.c_str(), user, user), 0);
}

enum class Left {
    free_lock,
    old_without_lock,
    new_without_lock,
    link_to_a_left_folder,
    file,
    other_name,
    other_users,
    own,
};

}  // namespace

// Registers Left so it can be a column of left_folders_data.
Q_DECLARE_METATYPE(Left)

class PreviewsTest final : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and removes the own folder that own_folder may have made.
    void cleanup() { previews::remove_own_folder(); }

    // Only the lock keeps a folder two minutes old while its program runs;
    // killed, the program leaves it, and the next run clears it away.
    void a_killed_programs_folder_goes_at_the_next_start() {
        ScratchFolder base;
        EnvironmentVariable runtime("XDG_RUNTIME_DIR", base.path().string());
        QProcess child;
        const QString page = start_holder(child, base.path());
        // The page lies in a folder whose name starts with mirevo-previews- under the runtime
        // folder.
        QVERIFY(page.startsWith(qpath(base / "mirevo-previews-")));
        const QString folder = QFileInfo(page).path();
        make_old(folder.toStdString());

        // While the child runs, the folder survives even though it is old.
        previews::remove_abandoned_folders();
        QVERIFY(QFileInfo::exists(page));

        child.kill();
        QVERIFY(child.waitForFinished(60000));
        // kill sends SIGKILL, so the child leaves its folder behind without removing it.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo::exists(page));
        previews::remove_abandoned_folders();
        QVERIFY(!QFileInfo::exists(folder));
    }

    void a_program_that_ends_removes_its_folder() {
        ScratchFolder base;
        QProcess child;
        const QString page = start_holder(child, base.path());
        QVERIFY(QFileInfo::exists(page));
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        // After a normal exit nothing is left in the runtime folder.
        QVERIFY(names_in(base.path()).empty());
    }

    void left_folders_data() {
        QTest::addColumn<Left>("left");
        QTest::addColumn<bool>("removed");
        QTest::newRow("free lock") << Left::free_lock << true;
        QTest::newRow("old, without a lock") << Left::old_without_lock << true;
        QTest::newRow("new, without a lock: perhaps being made") << Left::new_without_lock << false;
        QTest::newRow("link to an old folder with a free lock")
            << Left::link_to_a_left_folder << false;
        QTest::newRow("file") << Left::file << false;
        QTest::newRow("other name") << Left::other_name << false;
        QTest::newRow("another user's") << Left::other_users << false;
        QTest::newRow("this program's own") << Left::own << false;
    }

    void left_folders() {
        QFETCH(Left, left);
        QFETCH(bool, removed);
        ScratchFolder base;
        EnvironmentVariable runtime("XDG_RUNTIME_DIR", base.path().string());
        const fs::path outside = base / "outside";
        fs::create_directory(outside);
        write_file(outside / "keep.txt", "kept");

        fs::path folder = base / "mirevo-previews-Ab3dE9";
        switch (left) {
            case Left::free_lock:
                fill(folder, outside);
                // An empty .lock that no running program holds.
                write_file(folder / ".lock", "");
                break;
            case Left::old_without_lock:
                fill(folder, outside);
                make_old(folder);
                break;
            case Left::new_without_lock:
                fill(folder, outside);
                break;
            case Left::link_to_a_left_folder:
                fill(base / "elsewhere", outside);
                write_file(base / "elsewhere/.lock", "");
                make_old(base / "elsewhere");
                // A link that has a previews name and points at a folder that would be removed;
                // the row expects the link to be kept.
                fs::create_directory_symlink(base / "elsewhere", folder);
                break;
            case Left::file:
                write_file(folder, "");
                break;
            case Left::other_name:
                folder = base / "mirevo-drafts";
                fill(folder, outside);
                make_old(folder);
                break;
            case Left::other_users:
                // Giving files to another user needs the superuser.
                if (::geteuid() != 0) QSKIP("only the superuser can give a folder away");
                fill(folder, outside);
                write_file(folder / ".lock", "");
                chown_all(folder, 65534);
                make_old(folder);
                break;
            case Left::own:
                // This process's own folder: old and without a lock, yet it must be kept.
                folder = previews::own_folder().toStdString();
                QVERIFY(!folder.empty());
                fill(folder, outside);
                make_old(folder);
                break;
        }

        previews::remove_abandoned_folders();
        // symlink_status checks the entry itself, so for the link row the link counts and its
        // target does not.
        QCOMPARE(fs::exists(fs::symlink_status(folder)), !removed);
        // Every kept folder keeps its contents, reached through the link in the link row.
        if (!removed && left != Left::file) QVERIFY(fs::exists(folder / "sub/page.htm"));
        // In every row, nothing outside the folder is changed.
        QCOMPARE(read_file(outside / "keep.txt"), std::string("kept"));
    }

    // Without $XDG_RUNTIME_DIR both the own folder and the clearing away are
    // in the temporary folder.
    void without_a_runtime_folder_the_temporary_folder_is_used() {
        ScratchFolder temp;
        EnvironmentVariable tmpdir("TMPDIR", temp.path().string());
        // Set to empty, XDG_RUNTIME_DIR counts as absent.
        EnvironmentVariable runtime("XDG_RUNTIME_DIR", "");
        fs::create_directory(temp / "mirevo-previews-Ab3dE9");
        make_old(temp / "mirevo-previews-Ab3dE9");
        QVERIFY(previews::own_folder().startsWith(qpath(temp / "mirevo-previews-")));
        previews::remove_abandoned_folders();
        // The one name left is the own folder that own_folder created above; the old one has been
        // removed.
        QCOMPARE(names_in(temp.path()).size(), std::size_t{1});
        QVERIFY(!fs::exists(temp / "mirevo-previews-Ab3dE9"));
    }

    void removing_the_own_folder_takes_its_pages_and_a_new_one_follows() {
        ScratchFolder base;
        EnvironmentVariable runtime("XDG_RUNTIME_DIR", base.path().string());
        const QString first = previews::own_folder();
        const auto record = std::make_unique<WizardRecord>();
        const QString page = previews::write_own_page(first, *record, 3);
        QVERIFY(QFileInfo::exists(page));

        previews::remove_own_folder();
        QVERIFY(names_in(base.path()).empty());

        const QString second = previews::own_folder();
        // The next call makes a folder under a new name and does not reuse the removed one.
        QVERIFY(second != first);
        QVERIFY(QFileInfo(second).isDir());
        QVERIFY(!previews::write_own_page(second, *record, 3).isEmpty());
    }
};

int main(int argc, char** argv) {
    // The hold mode is checked before any application exists, so the child runs only
    // hold_a_folder.
    if (qEnvironmentVariableIsSet(kHoldMode)) return hold_a_folder();
    QCoreApplication app(argc, argv);
    PreviewsTest test;
    // A custom main in place of QTEST_MAIN, so the child mode can be dispatched first.
    return QTest::qExec(&test, argc, argv);
}

#include "previews_test.moc"
