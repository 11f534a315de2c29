// The remembered edition: what a first run, a written choice and whatever else
// stands at the setting's name read as, and that neither reading nor writing
// ever waits or stops.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <future>
#include <memory>

#include "app/edition_setting.h"
#include "wizard_harness.h"

using namespace mirevo;
using namespace mirevo::test;
namespace fs = std::filesystem;
using edition_setting::Choice;

Q_DECLARE_METATYPE(mirevo::Edition)

class EditionSettingTest final : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<ScratchFolder>();
        config_ =
            std::make_unique<EnvironmentVariable>("XDG_CONFIG_HOME", folder_->path().string());
    }
    void cleanup() {
        config_.reset();
        folder_.reset();
    }

    void the_file_is_in_the_settings_folder() {
        QCOMPARE(edition_setting::file(), folder_->path() / "mirevo/settings.ini");
    }

    void a_first_run_is_classic() {
        QVERIFY(edition_setting::read() == Choice{});
        QCOMPARE(edition_setting::read().edition, Edition::classic);
    }

    void a_written_choice_reads_back_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<bool>("noindex");
        QTest::addColumn<QString>("line");
        QTest::newRow("classic") << Edition::classic << false << "edition=classic";
        QTest::newRow("modern") << Edition::modern << false << "edition=modern";
        QTest::newRow("modern, not indexed") << Edition::modern << true << "noindex=true";
    }
    void a_written_choice_reads_back() {
        QFETCH(Edition, edition);
        QFETCH(bool, noindex);
        QFETCH(QString, line);
        QVERIFY(edition_setting::write({Edition::modern, true}));  // replaced by the next
        QVERIFY(edition_setting::write({edition, noindex}));
        QVERIFY(edition_setting::read() == (Choice{edition, noindex}));
        const std::string text = read_file(edition_setting::file());
        QVERIFY2(text.starts_with("[page]\n"), text.c_str());
        QVERIFY2(text.find(line.toStdString() + "\n") != std::string::npos, text.c_str());
        // Only the file itself is left in the folder.
        QCOMPARE(names_in(folder_->path() / "mirevo"), std::set<std::string>{"settings.ini"});
    }

    // The box belongs to the modern page: with the classic one it is never kept.
    void the_classic_page_is_never_kept_out_of_search_engines() {
        QVERIFY(edition_setting::write({Edition::classic, true}));
        QVERIFY(edition_setting::read() == (Choice{Edition::classic, false}));
        write_file(edition_setting::file(), "[page]\nedition=classic\nnoindex=true\n");
        QVERIFY(edition_setting::read() == (Choice{Edition::classic, false}));
    }

    // Written by hand or by another program: blanks and other sections are
    // allowed for, anything unknown reads as the classic page.
    void what_the_file_says_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<bool>("noindex");
        QTest::newRow("blanks and CR LF")
            << QByteArray(
                   "[other]\r\nedition=classic\r\n\r\n[page]\r\n  edition = modern \r\n"
                   "noindex = true\r\n")
            << Edition::modern << true;
        QTest::newRow("an edition to come")
            << QByteArray("[page]\nedition=future\nnoindex=true\n") << Edition::classic << false;
        QTest::newRow("outside its section")
            << QByteArray("edition=modern\nnoindex=true\n") << Edition::classic << false;
        QTest::newRow("noindex not true")
            << QByteArray("[page]\nedition=modern\nnoindex=yes\n") << Edition::modern << false;
        QTest::newRow("binary garbage")
            << QByteArray("\x00\xff\x83[page\n=\n\x1a", 12) << Edition::classic << false;
        QTest::newRow("empty") << QByteArray() << Edition::classic << false;
        QByteArray large("[page]\nedition=modern\n");
        large.append(QByteArray(8192, '#'));
        QTest::newRow("too large to be ours") << large << Edition::classic << false;
    }
    void what_the_file_says() {
        QFETCH(QByteArray, bytes);
        QFETCH(Edition, edition);
        QFETCH(bool, noindex);
        fs::create_directories(folder_->path() / "mirevo");
        write_file(edition_setting::file(), bytes.toStdString());
        QVERIFY(edition_setting::read() == (Choice{edition, noindex}));
    }

    // What cannot be read as a file reads as the classic page, at once: a
    // FIFO no one writes to would make a plain read wait for ever.
    void what_cannot_be_read_is_classic_at_once_data() {
        QTest::addColumn<QString>("what");
        for (const char* what : {"fifo", "folder", "dangling link", "link loop", "no folder"}) {
            QTest::newRow(what) << QString::fromLatin1(what);
        }
    }
    void what_cannot_be_read_is_classic_at_once() {
        QFETCH(QString, what);
        const fs::path settings = edition_setting::file();
        if (what == QLatin1String("no folder")) {
            write_file(folder_->path() / "mirevo", "a file where the folder would be");
        } else {
            fs::create_directories(settings.parent_path());
        }
        if (what == QLatin1String("fifo")) QCOMPARE(::mkfifo(settings.c_str(), 0600), 0);
        if (what == QLatin1String("folder")) fs::create_directory(settings);
        if (what == QLatin1String("dangling link")) fs::create_symlink("nowhere.ini", settings);
        if (what == QLatin1String("link loop")) fs::create_symlink("settings.ini", settings);

        auto reading = std::async(std::launch::async, [] { return edition_setting::read(); });
        const bool done = reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        if (!done) {
            // Let the waiting read go, so that the test can end and say so.
            ::close(::open(settings.c_str(), O_WRONLY | O_NONBLOCK));
        }
        QVERIFY2(done, "reading the setting waited");
        QVERIFY(reading.get() == Choice{});
    }

    // Writing replaces whatever stands at the name with a file, or, where it
    // cannot, fails and leaves it as it was; neither waits or throws.
    void writing_where_it_cannot_be_read() {
        const fs::path settings = edition_setting::file();
        fs::create_directories(settings.parent_path());
        QCOMPARE(::mkfifo(settings.c_str(), 0600), 0);
        QVERIFY(edition_setting::write({Edition::modern, true}));
        QVERIFY(fs::is_regular_file(settings));
        QVERIFY(edition_setting::read() == (Choice{Edition::modern, true}));

        fs::remove(settings);
        fs::create_directory(settings);
        write_file(settings / "inside", "kept");
        QVERIFY(!edition_setting::write({Edition::modern, false}));
        QCOMPARE(read_file(settings / "inside"), std::string("kept"));
        QCOMPARE(names_in(settings.parent_path()), std::set<std::string>{"settings.ini"});
    }

    void writing_without_a_settings_folder_fails_quietly() {
        write_file(folder_->path() / "mirevo", "a file where the folder would be");
        QVERIFY(!edition_setting::write({Edition::modern, true}));
        QCOMPARE(read_file(folder_->path() / "mirevo"),
                 std::string("a file where the folder would be"));
    }

    // A setting written while the disk is full keeps the earlier one.
    void a_failed_write_keeps_the_earlier_setting() {
        QVERIFY(edition_setting::write({Edition::modern, true}));
        {
            const FileSizeLimit disk_full(8);
            QVERIFY(!edition_setting::write({Edition::classic, false}));
        }
        QVERIFY(edition_setting::read() == (Choice{Edition::modern, true}));
        QCOMPARE(names_in(folder_->path() / "mirevo"), std::set<std::string>{"settings.ini"});
    }

private:
    std::unique_ptr<ScratchFolder> folder_;
    std::unique_ptr<EnvironmentVariable> config_;
};

QTEST_MAIN(EditionSettingTest)
#include "edition_setting_test.moc"
