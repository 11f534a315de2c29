#include "app/start.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>

#include "app/pass.h"

namespace mirevo {

namespace {

using screens::ControlKind;
using screens::ControlSpec;

constexpr ControlSpec kControls[] = {
    {screens::ok, ControlKind::default_button, "作成", 24, 90, 60, 30},
    {screens::cancel, ControlKind::button, "終了", 102, 90, 60, 30},
    {0, ControlKind::label, start::kCredit, 0, 162, 180, 8, screens::right_aligned},
    {0, ControlKind::group_box, "作成開始", 12, 66, 162, 72},
    {0, ControlKind::label, "このダイアログの指示に従って、自分の自己紹介を作ろう!!", 12, 12, 162,
     12, screens::centred},
    {0, ControlKind::label, "HTML出力されるので、ホームページに使用できます。", 12, 30, 162, 18,
     screens::centred},
};

// The window icon in the sizes window managers ask for. The pixels are held
// raw, so that showing the main screen needs no image decoder.
QIcon program_icon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        const QResource pixels(QStringLiteral(":/icons/mirevo-%1.rgba").arg(size));
        const QByteArray bytes = pixels.uncompressedData();
        if (bytes.size() != qsizetype(size) * size * 4) continue;
        const QImage image(reinterpret_cast<const uchar*>(bytes.constData()), size, size, size * 4,
                           QImage::Format_RGBA8888);
        icon.addPixmap(QPixmap::fromImage(image));  // copies the pixels
    }
    return icon;
}

constexpr screens::TemplateSpec kTemplate{
    start::kCaption, "MS UI Gothic", 9, false, 186, 173, kControls,
};

}  // namespace

start::start(WizardRecord& record, QWidget* parent)
    : TemplateDialog(kTemplate, parent), record_(record) {
    // A title bar without close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowIcon(program_icon());
}

void start::accept() {
    run_pass(record_, this);
}

}  // namespace mirevo
