#include "widgets/read_failure.h"

#include <QString>
#include <QWidget>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "widgets/message_box.h"
#include "widgets/system_reason.h"

namespace mirevo::widgets {

namespace {

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Things named like the set's file that are not files, so the user can see
// why a set file they expected there was not read.
QString passed_over(const questions::SetFailure& failure) {
    if (failure.skipped.empty()) return {};
    QString text = QStringLiteral("\nファイルではないため飛ばしたもの：");
    for (const auto& path : failure.skipped) {
        std::error_code ignored;
        const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
        text += QLatin1Char('\n') +
                QString::fromStdString((absolute.empty() ? path : absolute).string());
    }
    return text;
}

}  // namespace

void report_read_failure(QWidget* screen, const questions::SetFailure& failure) {
    // The screen reading the file is not shown yet: the box sits over the
    // window it would have opened over.
    QWidget* owner =
        screen && !screen->isVisible() && screen->parentWidget() ? screen->parentWidget() : screen;
    switch (failure.reason) {
        case questions::SetReason::cannot_open: {
            QString text = utf8(questions::kCannotOpenText);
            // Where the file was looked for, so the user knows where to put it.
            if (!failure.searched.empty()) text += QStringLiteral("\n探した場所：");
            for (const auto& file : failure.searched) {
                text += QLatin1Char('\n') + QString::fromStdString(file.string());
            }
            msgbox::warn(owner, text + passed_over(failure));
            return;
        }
        case questions::SetReason::too_large:
            msgbox::warn(owner, utf8(questions::kTooLargeText) + passed_over(failure));
            return;
        case questions::SetReason::read_error:
            msgbox::warn(owner, QStringLiteral("読み込みファイルを読み込めませんでした。\n") +
                                    system_reason(failure));
            return;
    }
}

}  // namespace mirevo::widgets
