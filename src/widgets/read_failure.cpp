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
QString passed_over(const questions::ReadResult& result) {
    if (result.skipped.empty()) return {};
    QString text = QStringLiteral("\nファイルではないため飛ばしたもの：");
    for (const auto& path : result.skipped) {
        std::error_code ignored;
        const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
        text += QLatin1Char('\n') +
                QString::fromStdString((absolute.empty() ? path : absolute).string());
    }
    return text;
}

}  // namespace

bool report_read_failure(QWidget* screen, const questions::ReadResult& result) {
    // The screen reading the file is not shown yet: the box sits over the
    // window it would have opened over.
    QWidget* owner =
        screen && !screen->isVisible() && screen->parentWidget() ? screen->parentWidget() : screen;
    switch (result.status) {
        case questions::ReadStatus::ok:
            return false;
        case questions::ReadStatus::cannot_open: {
            QString text = utf8(questions::kCannotOpenText);
            // Where the file was looked for, so the user knows where to put it.
            if (!result.searched.empty()) text += QStringLiteral("\n探した場所：");
            for (const auto& file : result.searched) {
                text += QLatin1Char('\n') + QString::fromStdString(file.string());
            }
            text += passed_over(result);
            msgbox::warn(owner, text);
            return true;
        }
        case questions::ReadStatus::too_large:
            msgbox::warn(owner, utf8(questions::kTooLargeText) + passed_over(result));
            return true;
        case questions::ReadStatus::read_error:
            msgbox::warn(owner, QStringLiteral("読み込みファイルを読み込めませんでした。\n") +
                                    system_reason(result));
            return true;
    }
    return true;
}

}  // namespace mirevo::widgets
