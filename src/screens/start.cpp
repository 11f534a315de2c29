/*
 * The main screen, built from a control template. "作成" goes through accept and only emits
 * pass_wanted. "開く…" and a drop of one local file both end in open_page, which emits page_wanted
 * with the path. Nothing here runs a pass itself, and the screen stays open after each request.
 */
#include "screens/start.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QResource>
#include <QTimer>
#include <QUrl>
#include <optional>

namespace mirevo::screens {

using widgets::cancel;
using widgets::centred;
using widgets::ControlKind;
using widgets::ControlSpec;
using widgets::ok;
using widgets::right_aligned;
using widgets::TemplateDialog;
using widgets::TemplateSpec;

namespace {

// Each entry gives a control's template number, kind, caption and placement. Labels and the group
// box carry number 0 because nothing looks them up; "作成" and "終了" use the shared `ok` and `cancel`
// numbers.
constexpr ControlSpec kControls[] = {
    {ok, ControlKind::default_button, "作成", 20, 90, 46, 30},
    {start_ids::open, ControlKind::button, "開く…", 70, 90, 46, 30},
    {cancel, ControlKind::button, "終了", 120, 90, 46, 30},
    {0, ControlKind::label, start::kCredit, 0, 162, 180, 8, right_aligned},
    {0, ControlKind::group_box, "作成開始", 12, 66, 162, 72},
    {0, ControlKind::label, "このダイアログの指示に従って、自分の自己紹介を作ろう!!", 12, 12, 162,
     12, centred},
    {0, ControlKind::label, "HTML出力されるので、ホームページに使用できます。", 12, 30, 162, 18,
     centred},
};

// The window icon in the sizes window managers ask for. The pixels are held
// raw, so that showing the main screen needs no image decoder.
QIcon program_icon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        const QResource pixels(QStringLiteral(":/icons/mirevo-%1.rgba").arg(size));
        const QByteArray bytes = pixels.uncompressedData();
        // A resource that is missing or of the wrong length is skipped, and the icon simply lacks
        // that size. For example, size 32 needs exactly 32·32·4 = 4096 bytes.
        if (bytes.size() != qsizetype(size) * size * 4) continue;
        // This QImage only borrows `bytes`, which ends with each turn of the loop, so the pixmap
        // must be made before then.
        const QImage image(reinterpret_cast<const uchar*>(bytes.constData()), size, size, size * 4,
                           QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image));  // copies the pixels
    }
    return icon;
}

constexpr TemplateSpec kTemplate{
    start::kCaption, "MS UI Gothic", 9, false, 186, 173, kControls,
};

}  // namespace

start::start(QWidget* parent) : TemplateDialog(kTemplate, parent) {
    // A title bar without close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowIcon(program_icon());
    // Without this, dragEnterEvent and dropEvent are never called.
    setAcceptDrops(true);
    control<QPushButton>(start_ids::open)
        ->setToolTip(QStringLiteral("書き出したページを開いて、答えを直します"));
    connect(control<QPushButton>(start_ids::open), &QPushButton::clicked, this,
            &start::choose_page);
}

void start::accept() {
    emit pass_wanted();
}

void start::open_page(const std::filesystem::path& page) {
    emit page_wanted(page);
}

void start::choose_page() {
    const QString chosen =
        QFileDialog::getOpenFileName(this, QStringLiteral("ページを開く"), QString(),
                                     QStringLiteral("ページ (*.html *.htm);;すべてのファイル (*)"));
    // A cancelled dialog gives an empty name and nothing is emitted. encodeName turns the name
    // into the bytes the system uses for file names, which is the form the path is built from.
    if (!chosen.isEmpty()) open_page(QFile::encodeName(chosen).toStdString());
}

namespace {

// The one local file a drag brings, or nothing.
std::optional<std::filesystem::path> dropped_page(const QMimeData* data) {
    // Drags with no data, no URLs or more than one URL are turned away, as are URLs that are not
    // local files.
    if (!data || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
    const QUrl url = data->urls().front();
    if (!url.isLocalFile()) return std::nullopt;
    return QFile::encodeName(url.toLocalFile()).toStdString();
}

}  // namespace

void start::dragEnterEvent(QDragEnterEvent* event) {
    // Leaving the event unaccepted refuses the drag, so dropEvent is not reached for anything
    // dropped_page rejects.
    if (dropped_page(event->mimeData())) event->acceptProposedAction();
}

void start::dropEvent(QDropEvent* event) {
    const std::optional<std::filesystem::path> page = dropped_page(event->mimeData());
    if (!page) return;
    event->acceptProposedAction();
    // The drop ends before the pass runs, so that the source is not left waiting.
    QTimer::singleShot(0, this, [this, page = *page] { open_page(page); });
}

}  // namespace mirevo::screens
