#include "app/start.h"

#include <QIcon>

#include "app/pass.h"

// The icons are compiled into a static library, so they are registered by hand.
static void register_icon_resources() {
    Q_INIT_RESOURCE(icons);
}

namespace mirevo {

namespace {

using screens::ControlKind;
using screens::ControlSpec;

constexpr ControlSpec kControls[] = {
    {1, ControlKind::default_button, "作成", 24, 90, 60, 30},
    {2, ControlKind::button, "終了", 102, 90, 60, 30},
    {0, ControlKind::label, start::kCredit, 0, 162, 180, 8, screens::right_aligned},
    {0, ControlKind::group_box, "作成開始", 12, 66, 162, 72},
    {0, ControlKind::label, "このダイアログの指示に従って、自分の自己紹介を作ろう!!", 12, 12, 162,
     12, screens::centred},
    {0, ControlKind::label, "HTML出力されるので、ホームページに使用できます。", 12, 30, 162, 18,
     screens::centred},
};

QIcon program_icon() {
    register_icon_resources();
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128}) {
        icon.addFile(QStringLiteral(":/icons/mirevo-%1.png").arg(size), QSize(size, size));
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
