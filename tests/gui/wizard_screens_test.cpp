// Every screen of the wizard, opened as a pass shows it, renders with its
// texts uncut. With MIREVO_SCREENSHOTS set to a folder, each screen is also
// saved there as <screen>.png (docs/screens/capture.sh runs this under Xvfb).

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "app/start.h"
#include "screens/answer.h"
#include "screens/desin.h"
#include "screens/filemirevo.h"
#include "screens/last.h"
#include "screens/select.h"
#include "screens/war.h"
#include "wizard_harness.h"

using namespace mirevo;
using namespace mirevo::test;
using screens::control_name;

namespace {

const QString kTitle = QStringLiteral("大学生に100の質問");

QStringList sample_lines() {
    QStringList lines{QStringLiteral("質問提供サイト"),
                      QStringLiteral("https://provider.example/")};
    lines << QStringLiteral(R"(001.お名前を教えてください。\r\nニックネームでも構いません。)");
    for (int i = 2; i <= 100; ++i) {
        lines << QStringLiteral("%1.質問その%2").arg(i, 3, 10, QLatin1Char('0')).arg(i);
    }
    return lines;
}

}  // namespace

class WizardScreensTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        folder_ = std::make_unique<TempFolder>();
        write_set(kTitle, sample_lines());
        record_.set_name = sjis_of(kTitle);
    }
    void cleanupTestCase() { folder_.reset(); }

    void every_screen_renders_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"start", "select", "war", "answer", "desin", "filemirevo", "last"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void every_screen_renders() {
        QFETCH(QString, name);
        Boxes boxes;
        std::unique_ptr<QDialog> screen = open(name);
        QVERIFY(screen);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        QVERIFY2(boxes.shown().empty(), qPrintable(boxes.texts().join(QLatin1Char('|'))));
        QVERIFY2(clipped_labels(screen.get()).isEmpty(),
                 qPrintable(clipped_labels(screen.get()).join(QStringLiteral(", "))));

        const QPixmap picture = screen->grab();
        QVERIFY(!picture.isNull());
        const QString folder = qEnvironmentVariable("MIREVO_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QVERIFY(picture.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
        }
    }

private:
    // The screen `name` as a pass shows it, with sample contents.
    std::unique_ptr<QDialog> open(const QString& name) {
        if (name == QLatin1String("start")) return std::make_unique<start>(record_);
        if (name == QLatin1String("select")) {
            auto screen = std::make_unique<screens::select>(record_);
            screen->findChild<QComboBox*>(control_name(1000))->setCurrentIndex(3);
            auto* list = screen->findChild<QListWidget*>(control_name(1001));
            list->findItems(kTitle, Qt::MatchExactly).value(0)->setSelected(true);
            return screen;
        }
        if (name == QLatin1String("war")) {
            auto screen = std::make_unique<screens::war>(record_);
            return screen->load() ? std::move(screen) : nullptr;
        }
        if (name == QLatin1String("answer")) {
            auto screen = std::make_unique<screens::answer>(record_);
            if (!screen->load()) return nullptr;
            auto* edit = screen->findChild<QPlainTextEdit*>(control_name(1004));
            commit_input(edit, QStringLiteral("みれぼ太郎"));
            QTest::keyClick(edit, Qt::Key_Return);
            commit_input(edit, QStringLiteral("ミレボと呼ばれています。"));
            return screen;
        }
        if (name == QLatin1String("desin")) {
            auto screen = std::make_unique<screens::desin>(record_);
            screen->findChild<QComboBox*>(control_name(1000))->setCurrentIndex(9);
            return screen;
        }
        if (name == QLatin1String("filemirevo")) {
            auto screen = std::make_unique<screens::filemirevo>(record_);
            QTest::keyClicks(screen->findChild<QLineEdit*>(control_name(1003)),
                             QStringLiteral("jikoshoukai"));
            return screen;
        }
        if (name == QLatin1String("last")) {
            return std::make_unique<screens::last>(
                std::filesystem::path("/home/mirevo/ホームページ/jikoshoukai.html"));
        }
        return nullptr;
    }

    std::unique_ptr<TempFolder> folder_;
    WizardRecord record_;
};

QTEST_MAIN(WizardScreensTest)
#include "wizard_screens_test.moc"
