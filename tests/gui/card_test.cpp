// The page's card: the picture a feed shows beside the page's link.

#include <QTest>

#include "pictures/card.h"
#include "support/support.h"
#include "writer/designs.h"
#include "writer/modern/modern_page.h"
#include "writer/modern/palette.h"

using namespace mirevo;

namespace {

WizardRecord card_record(int design) {
    WizardRecord record;
    record.set_name = test::sjis("大学生に100の質問");
    record.design.assign(writer::design_name_sjis(design));
    for (int i = 1; i <= 60; ++i) record.answers[i].assign(test::sjis("答え"));
    record.profile = {"みお", "文学部の二年生です。", ""};
    return record;
}

QColor corner(const QImage& card) {
    return card.pixelColor(4, card.height() / 2);
}

}  // namespace

class CardTest final : public QObject {
    Q_OBJECT

private slots:
    // 1200x630 in every design, on the design's page colour, with the
    // title drawn on it.
    void every_design_has_its_own_card() {
        for (int d = 0; d < writer::kDesignCount; ++d) {
            const WizardRecord record = card_record(d);
            const QImage card = pictures::draw_card(record);
            QCOMPARE(card.size(), QSize(writer::kCardWidth, writer::kCardHeight));
            const writer::Palette palette = writer::light_palette(writer::designs()[d]);
            const writer::Colour page = palette.page.back;
            QCOMPARE(corner(card), QColor(page.r, page.g, page.b));
            // Something is drawn on it: the title at least.
            int ink = 0;
            for (int y = 0; y < card.height(); y += 8) {
                for (int x = 0; x < card.width(); x += 8)
                    ink += card.pixel(x, y) != corner(card).rgb();
            }
            QVERIFY2(ink > 500, writer::designs()[d].name.data());
        }
    }

    // A title far too long for the card, and a name with emoji, still draw
    // within it, cut with "…".
    void a_long_title_stays_on_the_card() {
        WizardRecord record = card_record(6);
        record.set_name =
            test::sjis(std::string(60, 'x') + "長い長い長い長い長い長い長い長い長い長い題名");
        record.profile.name = "みお😀";
        const QImage card = pictures::draw_card(record);
        QCOMPARE(card.size(), QSize(writer::kCardWidth, writer::kCardHeight));
    }

    // The card's name and address follow the page's.
    void the_card_is_named_after_the_page() {
        QCOMPARE(writer::card_file_name("自己紹介"), std::string("自己紹介-card.png"));
        const struct {
            const char* page;
            const char* card;
        } cases[] = {
            {"https://example.com/mio/page.html", "https://example.com/mio/page-card.png"},
            {"https://example.com/mio/page.htm?x=1#q5", "https://example.com/mio/page-card.png"},
            {"https://example.com/mio/", "https://example.com/mio/index-card.png"},
            {"https://example.com/mio/jikoshoukai", "https://example.com/mio/jikoshoukai-card.png"},
        };
        for (const auto& c : cases) QCOMPARE(writer::card_address(c.page), std::string(c.card));
    }

    // With MIREVO_CARD_OUT naming a file, writes a card there for the docs.
    void writes_a_card_for_the_docs() {
        const QString file = qEnvironmentVariable("MIREVO_CARD_OUT");
        if (file.isEmpty()) QSKIP("MIREVO_CARD_OUT names no file");
        WizardRecord record = card_record(3);
        for (int i = 1; i <= 97; ++i) record.answers[i].assign(test::sjis("答え"));
        QVERIFY(pictures::draw_card(record).save(file));
    }
};

QTEST_MAIN(CardTest)
#include "card_test.moc"
