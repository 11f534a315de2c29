#include "screens/read_failure.h"

#include <QString>
#include <QWidget>

#include "screens/message_box.h"

namespace mirevo::screens {

bool report_read_failure(QWidget* screen, const questions::ReadResult& result) {
    // The screen reading the file is not shown yet: the box sits over the
    // window it would have opened over.
    QWidget* owner =
        screen && !screen->isVisible() && screen->parentWidget() ? screen->parentWidget() : screen;
    switch (result.status) {
        case questions::ReadStatus::ok:
            return false;
        case questions::ReadStatus::cannot_open:
            msgbox::warn(owner, QStringLiteral("読み込みファイルをオープンできません"));
            return true;
        case questions::ReadStatus::read_error:
            msgbox::warn(owner, QStringLiteral("読み込みファイルを読み込めませんでした。\n") +
                                    QString::fromStdString(result.reason));
            return true;
    }
    return true;
}

}  // namespace mirevo::screens
