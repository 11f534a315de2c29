#pragma once

// The question that the answer, design and file name screens ask before a
// cancel throws the pass away.

#include <QString>

#include "widgets/message_box.h"

namespace mirevo::widgets {

// True when the user confirms quitting.
inline bool confirm_quit(QWidget* owner) {
    return msgbox::ask(owner, QStringLiteral("データがすべて消えますが、終了しますか？"),
                       QStringLiteral("終了確認"));
}

}  // namespace mirevo::widgets
