#include "screens/read_failure.h"

#include <QString>

#include "screens/message_box.h"

namespace mirevo::screens {

bool report_read_failure(QWidget* owner, const questions::ReadResult& result) {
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
