// The answers as pictures to post: how the questions fill the pictures, a long
// answer running on from one to the next, the numbering, and what is drawn
// (read back from a paint engine that records every text it is given).

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "pictures/answer_pictures.h"
#include "support/support.h"
#include "writer/designs.h"
#include "writer/modern/palette.h"

Q_DECLARE_METATYPE(mirevo::writer::Family)

using namespace mirevo;
using namespace mirevo::pictures;

namespace {

// One run of text handed to the paint engine: where its baseline starts, how
// wide it is, in which font.
struct DrawnText {
    QString text;
    QPointF at;
    double width = 0;
    QFont font;
};

// Draws nothing; keeps every text run it is given.
class TextRecorder final : public QPaintEngine {
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawEllipse(const QRectF&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        texts.push_back({item.text(), at, item.width(), item.font()});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> texts;
};

class RecordingDevice final : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<DrawnText>& texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 96;
        }
    }

private:
    QSize size_;
    mutable TextRecorder engine_;
};

// The texts of each picture, in drawing order.
std::vector<std::vector<DrawnText>> texts_of(const AnswerPictures& pictures) {
    std::vector<std::vector<DrawnText>> out;
    for (int i = 0; i < pictures.count(); ++i) {
        RecordingDevice device(pictures.size(i));
        QPainter painter(&device);
        pictures.paint(i, painter);
        painter.end();
        out.push_back(device.texts());
    }
    return out;
}

bool answer_font(const QFont& font) {
    return font.pixelSize() == 36 && font.weight() == QFont::Normal;
}

// The runs of one picture in the answers' font, joined into lines by their baselines.
QStringList answer_lines(const std::vector<DrawnText>& texts) {
    std::map<double, QString> lines;
    for (const DrawnText& t : texts) {
        if (answer_font(t.font)) lines[t.at.y()] += t.text;
    }
    QStringList out;
    for (const auto& [y, line] : lines) out << line;
    return out;
}

QString joined_answers(const std::vector<std::vector<DrawnText>>& pictures) {
    QString out;
    for (const auto& texts : pictures) out += answer_lines(texts).join(QString());
    return out.remove(QChar::LineSeparator);
}

struct Pair {
    const char* question;  // as a set file holds it: "\r\n" marks a line break
    const char* answer;    // as typed: HTML with CR LF line breaks
};

// Cycled through the hundred questions, as the design previews' sample is.
constexpr std::array<Pair, 12> kSamplePairs{{
    {"お名前（ハンドル）を教えてください。", "みれぼ です。"},
    {"誕生日と星座は？", "4月1日、おひつじ座。"},
    {R"(住んでいるところは？\r\n（だいたいで大丈夫です）)", "海の見える町。\r\n坂道が多いです。"},
    {"好きな食べ物は？", "<b>カレー</b>とおにぎり。"},
    {"苦手な食べ物は？", "とくになし。"},
    {"休日はなにをして過ごしますか？", "散歩と昼寝。\r\n雨の日は本を読みます。"},
    {"最近読んだ本を一冊。", "『星の見える丘』という短編集。"},
    {"好きな季節とその理由は？", "秋。空気が澄んでいるから。"},
    {"朝型ですか、夜型ですか？", "どちらかといえば夜型です &hearts;"},
    {"このページを作ったきっかけは？", "Mirevo で手軽に作れると聞いて。"},
    {"いま一番ほしいものは？", "新しい<i>スニーカー</i>。"},
    {R"(最後にひとこと。\r\nありがとうございました！)",
     "ここまで読んでくださって\r\nありがとうございました！"},
}};

// A hundred questions answered from `pairs`, with a title and a provider, as
// the reader leaves them: the set file's line ends still on.
std::unique_ptr<WizardRecord> record_of(const Pair* pairs, std::size_t count,
                                        const std::string& design = {}) {
    auto record = std::make_unique<WizardRecord>();
    record->set_name = test::sjis("見本 わたしに100の質問");
    record->provider_name.assign(test::sjis("Mirevo 見本の質問集\r\n"));
    record->provider_url.assign(test::sjis("https://example.com/mirevo\r\n"));
    record->design.assign(design);
    for (int i = 1; i <= kQuestionCount; ++i) {
        const Pair& pair = pairs[(i - 1) % count];
        char lead[8];
        std::snprintf(lead, sizeof lead, "%03d.", i);
        record->questions[i].assign(test::sjis(lead + std::string(pair.question) + "\r\n"));
        record->answers[i].assign(test::sjis(pair.answer), kAnswerLimit);
    }
    return record;
}

// Answers as someone might write them, for the pictures in the docs.
constexpr std::array<Pair, 12> kDocsPairs{{
    {"お名前（ハンドル）を教えてください。",
     "みれぼ です。\r\n友だちからは「みれ」と呼ばれています。"},
    {"住んでいるところは？", "海の見える坂の町。\r\n夕方、港に灯りがともる時間が好きです。"},
    {"好きな食べ物は？", "<b>焼きたてのパン</b>と、祖母のつくる肉じゃが。"},
    {"休日はなにをして過ごしますか？",
     "朝はゆっくり珈琲を淹れて、午後は自転車で本屋めぐり。\r\n雨の日は映画を二本立てで観ます。"},
    {"最近はまっていることは？",
     "ベランダでハーブを育てること。バジルが元気すぎて、毎日ジェノベーゼです &hearts;"},
    {"好きな季節とその理由は？", "秋。空気が澄んで、星がよく見えるから。"},
    {"宝物はなんですか？", "小学生のときに描いた、家族の似顔絵。"},
    {"朝型ですか、夜型ですか？", "完全に夜型です。静かな夜中がいちばん捗ります。"},
    {R"(行ってみたい場所は？\r\n（国内でも海外でも）)",
     "北欧の森。オーロラを見ながら、温かいスープを飲むのが夢です。"},
    {"自分を動物にたとえると？", "猫。気まぐれだけど、なつくと長いです。"},
    {"いま一番ほしいものは？", "軽くて丈夫な<i>キャンプ用の椅子</i>。"},
    {R"(最後にひとこと。\r\nありがとうございました！)",
     "読んでくださって、ありがとうございました！\r\nまたどこかで。"},
}};

std::unique_ptr<WizardRecord> sample_record(const std::string& design = {}) {
    return record_of(kSamplePairs.data(), kSamplePairs.size(), design);
}

// One design of each family, by name.
std::string design_of(writer::Family family) {
    for (int i = 0; i < writer::kDesignCount; ++i) {
        if (writer::designs()[i].family == family) return writer::design_name_sjis(i);
    }
    return {};
}

QString family_name(writer::Family family) {
    static const std::array<const char*, 4> names{"table", "framed", "star", "rule"};
    return QString::fromLatin1(names.at(static_cast<std::size_t>(family)));
}

void add_family_rows() {
    QTest::addColumn<writer::Family>("family");
    for (writer::Family family : {writer::Family::table, writer::Family::framed,
                                  writer::Family::star, writer::Family::rule}) {
        QTest::newRow(qPrintable(family_name(family))) << family;
    }
}

// The pieces of question `question`, in picture order, and the pictures they are on.
std::vector<Piece> pieces_of(const AnswerPictures& pictures, int question,
                             std::vector<int>* on = nullptr) {
    std::vector<Piece> out;
    for (int i = 0; i < pictures.count(); ++i) {
        for (const Piece& piece : pictures.sheets()[i].pieces) {
            if (piece.question != question) continue;
            out.push_back(piece);
            if (on) on->push_back(i);
        }
    }
    return out;
}

// Pieces lie on their picture above its foot, top to bottom without overlapping.
void verify_pieces_in_bounds(const AnswerPictures& pictures) {
    for (int i = 0; i < pictures.count(); ++i) {
        const Sheet& sheet = pictures.sheets()[i];
        int bottom = 0;
        for (const Piece& piece : sheet.pieces) {
            QVERIFY(piece.top >= bottom);
            QVERIFY(piece.height > 0);
            bottom = piece.top + piece.height;
        }
        // Room stays for the picture's number under the content.
        QVERIFY2(bottom <= sheet.height - kMinTextPixels, qPrintable(QString::number(i)));
    }
}

}  // namespace

class AnswerPicturesTest final : public QObject {
    Q_OBJECT

private slots:
    // All hundred sample answers: 1080 wide 4:5 pictures, each question once,
    // whole and in order, the pictures well filled.
    void fills_pictures_with_the_hundred_answers() {
        const auto record = sample_record();
        const AnswerPictures pictures(*record);
        QVERIFY(pictures.count() >= 5);
        std::vector<int> order;
        for (const Sheet& sheet : pictures.sheets()) {
            QCOMPARE(sheet.height, kMaxHeight);
            for (const Piece& piece : sheet.pieces) {
                order.push_back(piece.question);
                QCOMPARE(piece.question_lines.first, 0);
                QCOMPARE(piece.answer_lines.first, 0);
            }
            // Short answers share a picture, which they fill well.
            if (&sheet != &pictures.sheets().back()) {
                QVERIFY(sheet.pieces.size() >= 4);
                const Piece& last = sheet.pieces.back();
                QVERIFY(last.top + last.height > kMaxHeight * 2 / 3);
            }
        }
        std::vector<int> all(kQuestionCount);
        std::iota(all.begin(), all.end(), 1);
        QCOMPARE(order, all);
        verify_pieces_in_bounds(pictures);
        QVERIFY(pictures.sheets().front().title);
        QVERIFY(pictures.sheets().back().credit);

        const std::vector<QImage> images = draw_answers(*record);
        QCOMPARE(static_cast<int>(images.size()), pictures.count());
        for (const QImage& image : images) QCOMPARE(image.size(), QSize(kWidth, kMaxHeight));
    }

    // Each picture's foot reads "n/N", centred, below everything else.
    void numbers_each_picture() {
        const auto record = sample_record();
        const AnswerPictures pictures(*record);
        const auto texts = texts_of(pictures);
        const int count = pictures.count();
        for (int i = 0; i < count; ++i) {
            const DrawnText& foot = texts[i].back();
            QCOMPARE(foot.text, QStringLiteral("%1/%2").arg(i + 1).arg(count));
            QVERIFY(std::abs(foot.at.x() + foot.width / 2 - kWidth / 2.0) < 2);
            for (const DrawnText& t : texts[i]) QVERIFY(t.at.y() <= foot.at.y());
            QVERIFY(foot.at.y() < pictures.size(i).height());
        }
    }

    // A choice of questions gives those alone, in the order given, each once;
    // a set that fits on one picture is cut to its content.
    void draws_the_chosen_questions_data() {
        QTest::addColumn<std::vector<int>>("chosen");
        QTest::addColumn<std::vector<int>>("drawn");
        QTest::newRow("three") << std::vector<int>{7, 2, 40} << std::vector<int>{7, 2, 40};
        QTest::newRow("repeated and out of range")
            << std::vector<int>{5, 0, 5, 101, -3, 2} << std::vector<int>{5, 2};
        QTest::newRow("one") << std::vector<int>{100} << std::vector<int>{100};
    }

    void draws_the_chosen_questions() {
        QFETCH(std::vector<int>, chosen);
        QFETCH(std::vector<int>, drawn);
        const auto record = sample_record();
        const AnswerPictures pictures(*record, chosen);
        QCOMPARE(pictures.count(), 1);
        const Sheet& sheet = pictures.sheets().front();
        std::vector<int> order;
        for (const Piece& piece : sheet.pieces) order.push_back(piece.question);
        QCOMPARE(order, drawn);
        QVERIFY(sheet.title);
        QVERIFY(sheet.credit);
        QVERIFY(sheet.height < kMaxHeight);
        QVERIFY(sheet.height >= kMinHeight);
        verify_pieces_in_bounds(pictures);
        const std::vector<QImage> images = draw_answers(*record, chosen);
        QCOMPARE(images.size(), std::size_t{1});
        QCOMPARE(images[0].size(), QSize(kWidth, sheet.height));
        const auto texts = texts_of(pictures);
        QCOMPARE(texts[0].back().text, QStringLiteral("1/1"));
    }

    // An answer far taller than a picture runs on between its lines over
    // several; every line is drawn once, in order, and the questions around it
    // stay whole.
    void splits_an_answer_taller_than_a_picture_data() { add_family_rows(); }

    void splits_an_answer_taller_than_a_picture() {
        QFETCH(writer::Family, family);
        auto record = sample_record(design_of(family));
        std::string answer;
        QStringList lines;
        for (int i = 1; i <= 60; ++i) {
            lines << QStringLiteral("行%1").arg(i, 2, 10, QLatin1Char('0'));
            answer += lines.back().toStdString() + (i < 60 ? "\r\n" : "");
        }
        record->answers[2].assign(test::sjis(answer), kAnswerLimit);
        const AnswerPictures pictures(*record, {1, 2, 3});

        std::vector<int> on;
        const std::vector<Piece> pieces = pieces_of(pictures, 2, &on);
        QVERIFY(pieces.size() >= 3);
        for (std::size_t i = 1; i < on.size(); ++i) QCOMPARE(on[i], on[i - 1] + 1);
        int next = 0;
        for (const Piece& piece : pieces) {
            QCOMPARE(piece.answer_lines.first, next);
            QVERIFY(piece.answer_lines.count > 0);
            next += piece.answer_lines.count;
        }
        QCOMPARE(next, 60);
        QVERIFY(pieces.front().question_lines.count > 0);
        for (std::size_t i = 1; i < pieces.size(); ++i) QCOMPARE(pieces[i].question_lines.count, 0);
        for (int whole : {1, 3}) QCOMPARE(pieces_of(pictures, whole).size(), std::size_t{1});
        verify_pieces_in_bounds(pictures);

        const auto texts = texts_of(pictures);
        QStringList drawn;
        for (const auto& picture : texts) drawn << answer_lines(picture);
        // Questions 1 and 3 answer with one line each, around the sixty.
        QCOMPARE(drawn.mid(1, 60), lines);
    }

    // A word or an address longer than a line wraps inside the margins, cut
    // nowhere, in every family.
    void wraps_long_words_inside_the_margins_data() { add_family_rows(); }

    void wraps_long_words_inside_the_margins() {
        QFETCH(writer::Family, family);
        auto record = sample_record(design_of(family));
        QString address = QStringLiteral("https://example.com/");
        while (address.size() < 300) address += QStringLiteral("averylongpathwithoutspaces/");
        const QString word = QString(120, QLatin1Char('W'));
        record->answers[1].assign(test::sjis((address + QLatin1Char(' ') + word).toStdString()),
                                  kAnswerLimit);
        const AnswerPictures pictures(*record, {1});
        const auto texts = texts_of(pictures);
        // The space where the line breaks is not drawn.
        QCOMPARE(joined_answers(texts).remove(QLatin1Char(' ')), address + word);
        for (const auto& picture : texts) {
            for (const DrawnText& t : picture) {
                QVERIFY2(t.at.x() >= 48, qPrintable(t.text));
                QVERIFY2(t.at.x() + t.width <= kWidth - 48, qPrintable(t.text));
            }
        }
    }

    // Every text is at least kMinTextPixels, in the Japanese font; answers at
    // 36 px, questions larger and bold.
    void draws_text_large_in_the_japanese_font_data() { add_family_rows(); }

    void draws_text_large_in_the_japanese_font() {
        QFETCH(writer::Family, family);
        const auto record = sample_record(design_of(family));
        const auto texts = texts_of(AnswerPictures(*record));
        const bool have_font =
            QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK JP"));
        bool answers = false;
        bool bold_questions = false;
        for (const auto& picture : texts) {
            for (const DrawnText& t : picture) {
                QVERIFY2(t.font.pixelSize() >= kMinTextPixels, qPrintable(t.text));
                answers = answers || answer_font(t.font);
                if (t.text.contains(QStringLiteral("誕生日"))) {
                    bold_questions = t.font.pixelSize() > 36 && t.font.weight() >= QFont::Bold;
                }
                if (have_font && t.text.contains(QStringLiteral("海の見える町"))) {
                    QCOMPARE(QFontInfo(t.font).family(), QStringLiteral("Noto Sans CJK JP"));
                }
            }
        }
        QVERIFY(answers);
        QVERIFY(bold_questions);
    }

    // The record's Shift-JIS texts as plain text: a question's escaped line
    // breaks as lines and its line end dropped; an answer's tags dropped to
    // their text, entities as characters, <br> and CR LF as line breaks.
    void shows_the_texts_as_plain_text() {
        auto record = sample_record(design_of(writer::Family::rule));
        record->answers[3].assign(
            test::sjis("<b>太字</b> &amp; &hearts;<br>次の行\r\n<script>x()</script>最後"),
            kAnswerLimit);
        const AnswerPictures pictures(*record, {3});
        // Two lines of question and three of answer: no blank line from the line ends.
        const Piece& piece = pictures.sheets()[0].pieces.at(0);
        QCOMPARE(piece.question_lines, (LineRange{0, 2}));
        QCOMPARE(piece.answer_lines, (LineRange{0, 3}));
        const auto texts = texts_of(pictures);
        QCOMPARE(answer_lines(texts[0]),
                 (QStringList{QStringLiteral("太字 & ♥"), QStringLiteral("次の行"),
                              QStringLiteral("最後")}));
        std::map<double, QString> questions;
        for (const DrawnText& t : texts[0]) {
            if (t.font.bold() && t.font.pixelSize() < 40) questions[t.at.y()] += t.text;
        }
        QStringList question_lines;
        for (const auto& [y, line] : questions) question_lines << line;
        QCOMPARE(question_lines, (QStringList{QStringLiteral("003.住んでいるところは？"),
                                              QStringLiteral("（だいたいで大丈夫です）")}));
    }

    // The title heads the first picture only, the credit with the provider's
    // address closes the last only.
    void titles_the_first_and_credits_the_last() {
        const auto record = sample_record();
        const auto texts = texts_of(AnswerPictures(*record));
        QVERIFY(texts.size() >= 2);
        const auto holds = [](const std::vector<DrawnText>& picture, const QString& text) {
            QString all;
            for (const DrawnText& t : picture) all += t.text;
            return all.contains(text);
        };
        const QString title = QStringLiteral("見本 わたしに100の質問");
        const QString credit = QStringLiteral("提供 : Mirevo 見本の質問集");
        const QString address = QStringLiteral("https://example.com/mirevo");
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QCOMPARE(holds(texts[i], title), i == 0);
            QCOMPARE(holds(texts[i], credit), i + 1 == texts.size());
            QCOMPARE(holds(texts[i], address), i + 1 == texts.size());
        }
    }

    // Each design's page colour fills its pictures; a record without a design
    // is drawn in the first.
    void paints_in_the_design_colours_data() {
        QTest::addColumn<std::string>("design");
        QTest::addColumn<int>("shown");
        QTest::newRow("none") << std::string() << 0;
        QTest::newRow("unknown") << test::sjis("テンプレ9(Ver9)") << 0;
        for (int i = 0; i < writer::kDesignCount; ++i) {
            QTest::newRow(writer::designs()[i].preview_file.data())
                << writer::design_name_sjis(i) << i;
        }
    }

    void paints_in_the_design_colours() {
        QFETCH(std::string, design);
        QFETCH(int, shown);
        const auto record = sample_record(design);
        const std::vector<QImage> images = draw_answers(*record, {1, 2});
        const writer::Palette palette = writer::light_palette(writer::designs()[shown]);
        const auto rgb = [](writer::Colour c) { return qRgb(c.r, c.g, c.b); };
        QCOMPARE(images[0].pixel(4, 4), rgb(palette.page.back));
        QCOMPARE(images[0].pixel(kWidth - 4, images[0].height() - 4), rgb(palette.page.back));
        // The accent marks every family: the table's rules, the bars and borders.
        bool accent = false;
        for (int y = 0; y < images[0].height() && !accent; ++y) {
            for (int x = 0; x < kWidth && !accent; ++x) {
                accent = images[0].pixel(x, y) == rgb(palette.accent);
            }
        }
        QVERIFY(accent);
    }

    // Each family's marks: the table's numbers and "A" cells, the star family's
    // star before each question.
    void marks_questions_as_the_family_does_data() { add_family_rows(); }

    void marks_questions_as_the_family_does() {
        QFETCH(writer::Family, family);
        const auto record = sample_record(design_of(family));
        const auto texts = texts_of(AnswerPictures(*record, {12, 4}));
        std::map<QString, int> counts;
        for (const DrawnText& t : texts[0]) ++counts[t.text];
        const bool table = family == writer::Family::table;
        QCOMPARE(counts[QStringLiteral("★")], family == writer::Family::star ? 2 : 0);
        QCOMPARE(counts[QStringLiteral("12")], table ? 1 : 0);
        QCOMPARE(counts[QStringLiteral("4")], table ? 1 : 0);
        QCOMPARE(counts[QStringLiteral("A")], table ? 2 : 0);
        // The table numbers the questions itself, in place of their "012." lead.
        QString all;
        for (const DrawnText& t : texts[0]) all += t.text;
        QCOMPARE(all.contains(QStringLiteral("012.")), !table);
    }

    // With MIREVO_PICTURES_OUT naming a folder, writes the pictures of twelve
    // pleasant answers there as answers-01.png and on, for the docs
    // (MIREVO_PICTURES_DESIGN: the design's position, 0 to 11; else the framed blue).
    void writes_pictures_for_the_docs() {
        const QString folder = qEnvironmentVariable("MIREVO_PICTURES_OUT");
        if (folder.isEmpty()) QSKIP("MIREVO_PICTURES_OUT names no folder");
        bool given = false;
        const int chosen = qEnvironmentVariableIntValue("MIREVO_PICTURES_DESIGN", &given);
        const int design = given ? chosen : 3;
        auto record =
            record_of(kDocsPairs.data(), kDocsPairs.size(), writer::design_name_sjis(design));
        record->set_name = test::sjis("わたしに100の質問");
        std::vector<int> twelve(12);
        std::iota(twelve.begin(), twelve.end(), 1);
        const std::vector<QImage> images = draw_answers(*record, twelve);
        QVERIFY(images.size() <= 4);
        QVERIFY(QDir().mkpath(folder));
        for (std::size_t i = 0; i < images.size(); ++i) {
            const QString name =
                QStringLiteral("answers-%1.png").arg(i + 1, 2, 10, QLatin1Char('0'));
            QVERIFY(images[i].save(QDir(folder).filePath(name)));
        }
    }

    // A hundred answers of the longest kind run on over more than a hundred
    // pictures, each within bounds (how fast: bench/answer_pictures_bench).
    void a_hundred_long_answers_run_on_over_many_pictures() {
        auto record = sample_record(design_of(writer::Family::framed));
        std::string answer;
        while (answer.size() < 960) answer += "長い答えの一節、<b>太字</b>も。\r\n";
        for (int i = 1; i <= kQuestionCount; ++i) {
            record->answers[i].assign(test::sjis(answer), kAnswerLimit);
        }
        const AnswerPictures pictures(*record);
        QVERIFY(pictures.count() > 100);
        for (int i = 0; i < pictures.count(); ++i) {
            QCOMPARE(pictures.size(i), QSize(kWidth, kMaxHeight));
        }
    }
};

QTEST_MAIN(AnswerPicturesTest)
#include "answer_pictures_test.moc"
