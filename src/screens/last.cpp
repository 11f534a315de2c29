#include "screens/last.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>

namespace mirevo::screens {

namespace {

constexpr int kPageView = 1003;  // our addition: the page's full path

// Wider and taller than the classic screen, to show the page's full path under
// the two texts, since the page goes to the current folder, which need not be
// the program's.
constexpr ControlSpec kControls[] = {
    {1, ControlKind::default_button, "OK", 79, 74, 42, 12},
    {0, ControlKind::label, "おつかれさまでした", 0, 6, 200, 12, centred | v_centred},
    {0, ControlKind::label, "このプログラムのあるフォルダにHTMLを生成しました", 0, 24, 200, 12,
     centred | v_centred},
    {kPageView, ControlKind::read_only_text, "", 8, 42, 184, 26, plain, "生成したファイル"},
};

constexpr TemplateSpec kTemplate{kSubWindowCaption, "MS UI Gothic", 12, false, 200, 92, kControls};

}  // namespace

last::last(const std::filesystem::path& page, QWidget* parent) : TemplateDialog(kTemplate, parent) {
    auto* view = control<QPlainTextEdit>(kPageView);
    const QString path = QFile::decodeName(QByteArray(page.c_str()));
    QTextOption centred = view->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    view->document()->setDefaultTextOption(centred);
    view->setPlainText(path);
    // Selectable from the keyboard too, so the path can be copied without a mouse.
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setToolTip(path);
    view->setAccessibleDescription(path);
}

}  // namespace mirevo::screens
