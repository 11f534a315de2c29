/*
 * Builds the share screen over its own copy of the record: a format choice, a ticked list of every
 * question, a preview, and copy and save buttons. Each change of format or ticks goes through
 * refresh_later(), a single-shot timer that calls refresh(), which recounts the chosen questions,
 * enables the buttons, and shows either the share text or picture previews. Picture layouts are
 * cached in laid_out_ together with the question set they were made for. Text is saved in one
 * write. Pictures are handed to a PictureSaver, whose progressed and finished signals drive the
 * progress bar and saved_pictures(), while set_saving() locks the rest of the screen.
 */
#include "screens/share.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "pictures/answer_pictures.h"
#include "pictures/picture_saver.h"
#include "share/share_text.h"
#include "text/encoding.h"
#include "text/sjis.h"
#include "widgets/dialog_template.h"
#include "widgets/message_box.h"
#include "widgets/question_list.h"
#include "widgets/system_reason.h"
#include "writer/atomic_file.h"

namespace mirevo::screens {

using widgets::kSubWindowCaption;
using widgets::system_reason;
using widgets::template_font;
namespace msgbox = widgets::msgbox;
namespace question_list = widgets::question_list;

namespace texts = ::mirevo::share;

namespace share_dialogs {

namespace {

// A dialog object is built, rather than using the static helper, so that overwrite confirmation
// can be turned off and the folder, name and suffix can be preset. It returns an empty string when
// the user cancels.
QString ask_for_file(QWidget* owner, const QString& suggested, const QString& filter) {
    QFileDialog dialog(owner, QStringLiteral("保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The screen asks before replacing, in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(filter);
    // The suffix comes from the suggested name, so a name the user types without one gets the
    // suggested file's suffix appended.
    dialog.setDefaultSuffix(QFileInfo(suggested).suffix());
    dialog.setDirectory(QFileInfo(suggested).absolutePath());
    dialog.selectFile(QFileInfo(suggested).fileName());
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

QString ask_for_folder(QWidget* owner, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, QStringLiteral("画像を保存するフォルダ"),
                                             start);
}

// Function-local statics hold the replaceable choosers. An empty std::function means the real
// dialogs are shown.
FileChooser& file_chooser() {
    static FileChooser chooser;
    return chooser;
}

FolderChooser& folder_chooser() {
    static FolderChooser chooser;
    return chooser;
}

QString choose_file(QWidget* owner, const QString& suggested, const QString& filter) {
    // When a chooser has been set, it answers instead of the dialog, with the same arguments.
    if (file_chooser()) return file_chooser()(owner, suggested, filter);
    return ask_for_file(owner, suggested, filter);
}

QString choose_folder(QWidget* owner, const QString& start) {
    if (folder_chooser()) return folder_chooser()(owner, start);
    return ask_for_folder(owner, start);
}

}  // namespace

void set_file_chooser(FileChooser chooser) {
    // Passing an empty function brings the real dialog back.
    file_chooser() = std::move(chooser);
}

void set_folder_chooser(FolderChooser chooser) {
    folder_chooser() = std::move(chooser);
}

}  // namespace share_dialogs

namespace {

using question_list::number_column;

// How long ticking may pause before the pictures are drawn again, so that a
// run of ticks draws them once.
constexpr int kPictureRedrawPauseMs = 300;
// The preview shows the pictures at a quarter of their width.
constexpr int kPreviewWidth = pictures::kWidth / 4;

// The question as shown: its line-break escapes as line breaks.
QString shown_question(std::string_view question_sjis) {
    // The escape is replaced while the text is still Shift JIS, before it is converted to UTF-8
    // for display.
    return QString::fromStdString(
        encoding::to_utf8(sjis::replace_all(question_sjis, sjis::kLineBreakEscape, "\n")));
}

QTreeWidget* make_question_list(QWidget* parent) {
    QTreeWidget* list = question_list::make(parent, QStringLiteral("共有する質問"));
    list->setObjectName(QStringLiteral("questions"));
    return list;
}

QPushButton* make_button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

std::filesystem::path native(const QString& path) {
    // Converts to the file system's own byte spelling, so that std::filesystem gets the same name
    // Qt would use.
    return QFile::encodeName(path).toStdString();
}

// A file of `bytes` at `path`, asking before it replaces one; nullopt when
// the user keeps the old file.
std::optional<writer::WriteResult> save_bytes(QWidget* owner, const QString& path,
                                              std::string_view bytes) {
    // The file is created first. This fails with `exists` only when a file is already there, so
    // the user is asked only in that case; success and any other failure are returned as they are.
    writer::WriteResult created = writer::create_file_atomically(native(path), bytes);
    if (created || created.reason() != writer::WriteReason::exists) return created;
    if (!msgbox::ask_to_replace(owner, QDir::toNativeSeparators(path))) {
        return std::nullopt;
    }
    return writer::write_file_atomically(native(path), bytes);
}

// The wait cursor while the pictures are laid out or drawn.
class BusyCursor final {
public:
    // The cursor set here is restored in the destructor, so every way out of the scope, early
    // returns included, puts the cursor back.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Picture `index` at the preview's size, painted small rather than drawn
// whole and scaled, which would cost far more.
QImage preview_of(const pictures::AnswerPictures& pictures, int index) {
    const QSize whole = pictures.size(index);
    // Hypothetically, a picture 800 wide and 1203 high at a preview width of 200 gives a scale of
    // 0.25 and a height of 300.75, which becomes a 200 by 300 image.
    const double scale = double(kPreviewWidth) / whole.width();
    // Rounded down, so that the picture's own background covers every row.
    QImage preview(kPreviewWidth, int(whole.height() * scale), QImage::Format_RGB32);
    preview.fill(Qt::white);
    QPainter painter(&preview);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    pictures.paint(index, painter);
    return preview;
}

QString failure_text(const QString& what, const QString& path,
                     const Failure<writer::WriteReason>& failure) {
    // The message has three lines: what failed, the path in native form, and the system's reason.
    return what + QLatin1Char('\n') + QDir::toNativeSeparators(path) + QLatin1Char('\n') +
           system_reason(failure);
}

}  // namespace

// The record is copied into an owned pointer. The page path is decoded from its native bytes, and
// its complete base name becomes the stem for suggested file names.
share::share(const WizardRecord& record, const std::filesystem::path& page, QWidget* parent)
    : QDialog(parent),
      record_(std::make_unique<const WizardRecord>(record)),
      page_(QFile::decodeName(QByteArray(page.c_str()))),
      stem_(QFileInfo(page_).completeBaseName()),
      formats_(new QButtonGroup(this)),
      questions_(make_question_list(this)),
      tally_(new QLabel(this)),
      previews_(new QStackedWidget(this)),
      text_view_(new QPlainTextEdit(this)),
      picture_view_(new QScrollArea(this)),
      picture_column_(nullptr),
      status_(new QLabel(this)),
      copy_(make_button(QStringLiteral("コピー"), "copy", this)),
      save_(make_button(QStringLiteral("保存…"), "save", this)),
      stop_(make_button(QStringLiteral("中止"), "stop", this)),
      progress_(new QProgressBar(this)),
      refresh_timer_(new QTimer(this)) {
    if (stem_.isEmpty()) stem_ = QStringLiteral("jikoshoukai");
    setWindowTitle(QString::fromUtf8(kSubWindowCaption));
    setFont(template_font("MS UI Gothic", 10, false));
    status_->setObjectName(QStringLiteral("status"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    // Enter copies, wherever the focus is but on another button; without a
    // default of its own the dialog would give Enter to すべて選ぶ.
    copy_->setDefault(true);
    // With this shortcut, Ctrl+S saves from anywhere in the dialog, not only when the button has
    // focus.
    save_->setShortcut(QKeySequence::Save);
    save_->setToolTip(QStringLiteral("保存する (Ctrl+S)"));
    copy_->setToolTip(QStringLiteral("テキストをクリップボードに入れます"));
    connect(copy_, &QPushButton::clicked, this, &share::copy_text);
    connect(save_, &QPushButton::clicked, this, &share::save);
    connect(stop_, &QPushButton::clicked, this, &share::stop_saving);
    stop_->hide();
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setAccessibleName(QStringLiteral("画像の保存"));
    progress_->setFormat(QStringLiteral("%v / %m"));
    progress_->hide();
    // A single-shot timer restarted before it fires pushes the timeout back, so a run of restarts
    // produces one refresh.
    refresh_timer_->setSingleShot(true);
    connect(refresh_timer_, &QTimer::timeout, this, &share::refresh);
    lay_out();
    const QFontMetrics metrics(font());
    // The size is measured in a wide glyph and in line heights, 58 glyphs by 30 lines, so it
    // follows the dialog's font.
    resize(metrics.horizontalAdvance(QStringLiteral("質")) * 58, metrics.lineSpacing() * 30);
    fill_questions();
    // Called directly rather than through the timer, so the first text preview is already there
    // when the screen shows.
    refresh();  // the text alone: the pictures wait until they are asked for
    formats_->button(int(Format::text))->setFocus();
}

void share::lay_out() {
    QPushButton* close = make_button(QStringLiteral("閉じる"), "close", this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    QWidget* format_choice = make_format_choice();
    question_pane_ = make_question_pane();
    auto* panes = new QHBoxLayout;
    panes->addWidget(question_pane_, 2);
    panes->addWidget(make_preview(), 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy_);
    buttons->addWidget(save_);
    buttons->addWidget(stop_);
    buttons->addWidget(status_, 1);
    buttons->addWidget(progress_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(format_choice);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);
    // Top to bottom, left to right, as the screen reads.
    QWidget* const order[] = {formats_->button(int(Format::text)),
                              formats_->button(int(Format::markdown)),
                              formats_->button(int(Format::pictures)),
                              questions_,
                              findChild<QPushButton*>(QStringLiteral("choose_all")),
                              findChild<QPushButton*>(QStringLiteral("choose_none")),
                              findChild<QPushButton*>(QStringLiteral("choose_answered")),
                              text_view_,
                              picture_view_,
                              copy_,
                              save_,
                              stop_,
                              close};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

share::~share() = default;

QWidget* share::make_format_choice() {
    auto* box = new QGroupBox(QStringLiteral("形式"), this);
    // Kept so that set_saving() can disable the whole format choice.
    format_box_ = box;
    auto* row = new QHBoxLayout(box);
    const std::pair<Format, const char*> choices[] = {
        {Format::text, "テキスト"}, {Format::markdown, "Markdown"}, {Format::pictures, "画像"}};
    for (const auto& [format, text] : choices) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), box);
        formats_->addButton(radio, int(format));
        row->addWidget(radio);
    }
    row->addStretch(1);
    // Checked before the connection below is made, so this first check schedules no refresh.
    formats_->button(int(Format::text))->setChecked(true);
    // idToggled fires for the button losing its check and for the one gaining it. Reacting only to
    // the checked one gives a single refresh for each switch.
    connect(formats_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) refresh_later(0);
    });
    return box;
}

QWidget* share::make_question_pane() {
    auto* box = new QGroupBox(QStringLiteral("入れる質問"), this);
    auto* all = make_button(QStringLiteral("すべて選ぶ"), "choose_all", box);
    auto* none = make_button(QStringLiteral("すべて外す"), "choose_none", box);
    auto* answered = make_button(QStringLiteral("答えた質問だけ"), "choose_answered", box);
    connect(all, &QPushButton::clicked, this, [this] { set_ticks([](int) { return true; }); });
    connect(none, &QPushButton::clicked, this, [this] { set_ticks([](int) { return false; }); });
    // The lambda indexes answers by question number, which is 1-based, because set_ticks() passes
    // i + 1.
    connect(answered, &QPushButton::clicked, this,
            [this] { set_ticks([this](int i) { return !record_->answers[i].empty(); }); });
    tally_->setObjectName(QStringLiteral("tally"));
    tally_->setTextFormat(Qt::PlainText);
    tally_->setParent(box);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addWidget(answered);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(questions_);
    layout->addLayout(buttons);
    layout->addWidget(tally_);
    // Space ticks the current row whichever of its cells is current; the view
    // itself would tick only from the number's cell.
    questions_->installEventFilter(this);
    // itemChanged fires for any cell, but the tick lives only in the number column. In picture
    // mode the refresh waits 300 ms after the last tick, so a run of ticks redraws the pictures
    // once; text refreshes on the next turn of the event loop.
    connect(questions_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == number_column)
            refresh_later(format() == Format::pictures ? kPictureRedrawPauseMs : 0);
    });
    return box;
}

QWidget* share::make_preview() {
    auto* box = new QGroupBox(QStringLiteral("プレビュー"), this);
    text_view_->setObjectName(QStringLiteral("text_preview"));
    text_view_->setAccessibleName(QStringLiteral("プレビュー"));
    text_view_->setReadOnly(true);
    text_view_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text_view_->setTabChangesFocus(true);
    auto* column = new QWidget;
    picture_column_ = new QVBoxLayout(column);
    picture_column_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picture_view_->setObjectName(QStringLiteral("picture_preview"));
    picture_view_->setAccessibleName(QStringLiteral("画像のプレビュー"));
    picture_view_->setWidget(column);
    picture_view_->setWidgetResizable(true);
    picture_view_->setFocusPolicy(Qt::StrongFocus);  // arrows and Page Down scroll it
    previews_->addWidget(text_view_);
    previews_->addWidget(picture_view_);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(previews_);
    return box;
}

void share::fill_questions() {
    QList<QTreeWidgetItem*> items;
    // Questions are numbered 1 to kQuestionCount, and each starts ticked. All rows are added in
    // one call.
    for (int i = 1; i <= kQuestionCount; ++i) {
        QTreeWidgetItem* item = question_list::make_row(
            shown_question(record_->questions[i].view()), !record_->answers[i].empty(), i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(number_column, Qt::Checked);
        items << item;
    }
    questions_->addTopLevelItems(items);
    // The first row starts current, so Space ticks something straight away.
    questions_->setCurrentItem(items.front());
}

bool share::eventFilter(QObject* watched, QEvent* event) {
    if (watched == questions_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only an unmodified Space is taken. Returning true stops the view from ticking the row a
        // second time when the number cell is current.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            toggle_current_tick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void share::toggle_current_tick() {
    QTreeWidgetItem* row = questions_->currentItem();
    if (!row) return;
    const bool ticked = row->checkState(number_column) == Qt::Checked;
    // setCheckState emits itemChanged, which schedules the refresh.
    row->setCheckState(number_column, ticked ? Qt::Unchecked : Qt::Checked);
}

void share::set_ticks(const std::function<bool(int question)>& ticked) {
    {
        // With the list's signals blocked, no refresh is scheduled per row. The blocker ends with
        // this scope, before the repaint and the single refresh below.
        const QSignalBlocker quiet(questions_);  // one refresh for the whole list
        for (int i = 0; i < questions_->topLevelItemCount(); ++i) {
            questions_->topLevelItem(i)->setCheckState(number_column,
                                                       ticked(i + 1) ? Qt::Checked : Qt::Unchecked);
        }
    }
    questions_->viewport()->update();
    refresh_later(0);
}

share::Format share::format() const {
    // The ids are the Format values given to addButton, and one button is checked from the start.
    return Format(formats_->checkedId());
}

std::vector<int> share::chosen() const {
    std::vector<int> questions;
    for (int i = 0; i < questions_->topLevelItemCount(); ++i) {
        if (questions_->topLevelItem(i)->checkState(number_column) == Qt::Checked) {
            // The numbers come back 1-based, in list order.
            questions.push_back(i + 1);
        }
    }
    return questions;
}

void share::refresh_later(int delay_ms) {
    refresh_timer_->start(delay_ms);
}

void share::refresh() {
    // Stopping the timer cancels a pending refresh when refresh() is called directly.
    refresh_timer_->stop();
    const std::vector<int> questions = chosen();
    const bool any = !questions.empty();
    tally_->setText(
        QStringLiteral("%1 / %2 問を入れます").arg(questions.size()).arg(kQuestionCount));
    // Copy is offered only for the text formats; save is offered for any format once at least one
    // question is ticked.
    copy_->setEnabled(any && format() != Format::pictures);
    save_->setEnabled(any);
    if (format() == Format::pictures) {
        previews_->setCurrentWidget(picture_view_);
        show_pictures(questions);
    } else {
        previews_->setCurrentWidget(text_view_);
        show_text(questions);
    }
}

texts::Format share::text_format() const {
    return format() == Format::markdown ? texts::Format::markdown : texts::Format::text;
}

void share::show_text(const std::vector<int>& questions) {
    if (questions.empty()) {
        text_view_->clear();
        status_->setText(QStringLiteral("質問が選ばれていません"));
        return;
    }
    text_view_->setPlainText(
        QString::fromStdString(texts::share_text(*record_, text_format(), questions)));
    status_->clear();
}

const pictures::AnswerPictures& share::laid_out(const std::vector<int>& questions) {
    // On a cache hit, such as returning to pictures with the same ticks, nothing is laid out
    // again. Any change of ticks makes a new layout.
    if (laid_out_ && laid_out_for_ == questions) return *laid_out_;
    status_->setText(QStringLiteral("画像を描いています…"));
    // Painted at once, because the layout below holds the event loop and a queued repaint would
    // come too late.
    status_->repaint();
    const BusyCursor busy;
    laid_out_ = std::make_unique<pictures::AnswerPictures>(*record_, questions);
    laid_out_for_ = questions;
    return *laid_out_;
}

void share::show_pictures(const std::vector<int>& questions) {
    // The previous previews are removed. takeAt(0) is repeated until it returns null, and both the
    // widget and its layout item are deleted.
    while (QLayoutItem* item = picture_column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (questions.empty()) {
        status_->setText(QStringLiteral("質問が選ばれていません"));
        return;
    }
    const pictures::AnswerPictures& pictures = laid_out(questions);
    const BusyCursor busy;
    for (int i = 0; i < pictures.count(); ++i) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("picture"));
        label->setAccessibleName(QStringLiteral("画像 %1 / %2").arg(i + 1).arg(pictures.count()));
        label->setPixmap(QPixmap::fromImage(preview_of(pictures, i)));
        picture_column_->addWidget(label);
    }
    status_->setText(QStringLiteral("画像 %1 枚").arg(pictures.count()));
}

void share::copy_text() {
    const std::vector<int> questions = chosen();
    // This repeats the enabling rules from refresh(), so a call that reaches here by another path
    // still does nothing.
    if (questions.empty() || format() == Format::pictures) return;
    // Made afresh rather than read back from the preview, which turns
    // no-break spaces into plain ones.
    QApplication::clipboard()->setText(
        QString::fromStdString(texts::share_text(*record_, text_format(), questions)));
    status_->setText(QStringLiteral("クリップボードにコピーしました"));
}

void share::save() {
    if (chosen().empty()) return;
    if (format() == Format::pictures) {
        save_pictures();
    } else {
        save_text();
    }
}

QString share::page_folder() const {
    return QFileInfo(page_).absolutePath();
}

void share::save_text() {
    const texts::Format as = text_format();
    const std::string_view extension = texts::extension(as);
    const QString suggested =
        QDir(page_folder())
            .filePath(stem_ + QString::fromLatin1(extension.data(), qsizetype(extension.size())));
    const QString filter = as == texts::Format::markdown ? QStringLiteral("Markdown (*.md)")
                                                         : QStringLiteral("テキスト (*.txt)");
    const QString path = share_dialogs::choose_file(this, suggested, filter);
    if (path.isEmpty()) return;
    const std::string bytes = texts::share_text(*record_, as, chosen());
    // nullopt means the user chose to keep the existing file, so nothing is reported.
    const std::optional<writer::WriteResult> outcome = save_bytes(this, path, bytes);
    if (!outcome) return;
    if (!*outcome) {
        msgbox::warn(this, failure_text(QStringLiteral("ファイルを保存できませんでした"), path,
                                        outcome->error()));
        return;
    }
    status_->setText(QStringLiteral("保存しました: ") + QDir::toNativeSeparators(path));
}

QString share::picture_name(const QString& stem, int number, int count) {
    // There are at least two digits, more when the count needs them. A count of 9 names picture 3
    // "stem-03.png"; a count of 120 names it "stem-003.png".
    const int digits = std::max(2, int(QString::number(count).size()));
    return QStringLiteral("%1-%2.png").arg(stem).arg(number, digits, 10, QLatin1Char('0'));
}

QStringList share::earlier_pictures(const QString& folder) const {
    // Matches stem-NN.png with two or more digits. The stem is escaped so that its characters
    // match literally, and hidden and system files are listed too.
    const QRegularExpression numbered(
        QStringLiteral("^%1-[0-9]{2,}\\.png$").arg(QRegularExpression::escape(stem_)));
    QStringList found;
    const QDir in(folder);
    for (const QString& name : in.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        if (numbered.match(name).hasMatch()) found << in.filePath(name);
    }
    return found;
}

void share::save_pictures() {
    const QString folder = share_dialogs::choose_folder(this, page_folder());
    if (folder.isEmpty()) return;
    // The saver keeps a reference to the pictures owned by laid_out_. set_saving() disables the
    // format and question controls, so the cache is not replaced while a save runs.
    const pictures::AnswerPictures& pictures = laid_out(chosen());
    const int count = pictures.count();
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << QDir(folder).filePath(picture_name(stem_, i + 1, count));
    // An earlier save's pictures of this name are one set: asked about once,
    // and the ones this save does not replace go with it, so that no extra
    // number looks like part of the new set.
    const QStringList earlier = earlier_pictures(folder);
    const bool any_taken = !earlier.isEmpty() ||
                           std::any_of(paths.begin(), paths.end(),
                                       [](const QString& path) { return QFileInfo::exists(path); });
    // A single question covers the whole set, though only the first path is named in it.
    if (any_taken && !msgbox::ask_to_replace(this, QDir::toNativeSeparators(paths.front()))) {
        return;
    }
    // Kept for saved_pictures(): which earlier files to prune, which new paths to spare, and the
    // folder to report.
    earlier_ = earlier;
    saving_folder_ = folder;
    saving_paths_ = paths;
    saver_ = std::make_unique<pictures::PictureSaver>(pictures, paths);
    connect(saver_.get(), &pictures::PictureSaver::progressed, this, &share::show_progress);
    connect(saver_.get(), &pictures::PictureSaver::finished, this, &share::saved_pictures);
    set_saving(true);
    // Shows 0 of count before the saver reports its first picture.
    show_progress(0, count);
    saver_->start();
}

bool share::saving() const {
    return saver_ != nullptr;
}

// While the pictures are saved, only 中止 and the preview answer: a change of
// the questions or the format would change the pictures under way.
void share::set_saving(bool saving) {
    // A pending refresh is stopped so it cannot change the preview once a save starts.
    refresh_timer_->stop();
    for (QWidget* widget :
         {format_box_, question_pane_, static_cast<QWidget*>(copy_), static_cast<QWidget*>(save_),
          findChild<QWidget*>(QStringLiteral("close"))}) {
        widget->setEnabled(!saving);
    }
    // A save only ever runs in picture format, where copying stays off.
    if (!saving) copy_->setEnabled(false);  // never for pictures
    stop_->setVisible(saving);
    progress_->setVisible(saving);
    if (saving) {
        stop_->setFocus();
    } else {
        save_->setFocus();
    }
}

void share::show_progress(int saved, int count) {
    progress_->setRange(0, count);
    progress_->setValue(saved);
    status_->setText(QStringLiteral("画像を保存しています… %1 / %2").arg(saved).arg(count));
}

void share::stop_saving() {
    if (saver_) saver_->stop();
}

void share::reject() {
    // Escape stops a save under way; the screen stays, saying how far it got.
    if (saver_) {
        stop_saving();
        return;
    }
    QDialog::reject();
}

void share::saved_pictures() {
    // The saver is done with its pictures; it goes once its signal returns.
    std::unique_ptr<pictures::PictureSaver> saver = std::move(saver_);
    // After disconnecting, no later signal from the saver reaches this screen.
    saver->disconnect(this);
    set_saving(false);
    const int count = saver->count();
    const int saved = saver->saved();
    if (saver->failure()) {
        QString text = failure_text(QStringLiteral("画像を保存できませんでした"),
                                    saver->failed_path(), *saver->failure());
        if (saved > 0) {
            text += QStringLiteral("\n（%1 枚のうち %2 枚は保存しました）").arg(count).arg(saved);
        }
        status_->setText(QStringLiteral("画像を保存できませんでした"));
        // deleteLater is used because this runs inside the saver's own finished signal.
        saver.release()->deleteLater();
        msgbox::warn(this, text);
        return;
    }
    saver.release()->deleteLater();
    // Fewer pictures saved and no failure means the save was stopped. Earlier pictures are then
    // left alone.
    if (saved < count) {
        status_->setText(
            QStringLiteral("%1 枚のうち %2 枚を保存して中止しました").arg(count).arg(saved));
        return;
    }
    // Only after a full save are the earlier pictures outside the new set removed. For example, an
    // earlier set of 12 followed by a new set of 9 replaces stem-01 to stem-09 and removes stem-10
    // to stem-12.
    for (const QString& left : earlier_) {
        if (!saving_paths_.contains(left)) QFile::remove(left);
    }
    status_->setText(QStringLiteral("%1 枚の画像を保存しました: ").arg(count) +
                     QDir::toNativeSeparators(saving_folder_));
}

}  // namespace mirevo::screens
