/*
 * Turns an errno into the reason text the wizard's boxes show. The two-argument overload maps the
 * errors a user can act on to Japanese and returns the fallback otherwise. The other overloads
 * supply that fallback from strerror, or from a write or set-reading failure's own reason text
 * with its sys_errno. Since 0 matches no case, a failure with errno 0 shows its own words.
 */
#include "widgets/system_reason.h"

#include <cerrno>
#include <cstring>

#include "questions/set_file.h"
#include "writer/atomic_file.h"
#include "writer/write_outcome_text.h"

namespace mirevo::widgets {

QString system_reason(int error, const QString& fallback) {
    switch (error) {
        // A file over the size limit is, to the user, a disk with no room.
        case ENOSPC:
        case EFBIG:
            return QStringLiteral("ディスクの空きがありません");
        case EACCES:
        case EPERM:
            // Said of reading and of writing alike.
            return QStringLiteral("アクセスする権限がありません");
        case EROFS:
            return QStringLiteral("読み取り専用の場所です");
        case ENOENT:
            return QStringLiteral("見つかりません");
        case EISDIR:
            return QStringLiteral("ファイルではなくフォルダです");
        case ENAMETOOLONG:
            return QStringLiteral("名前が長すぎます");
        case ENOTDIR:
            return QStringLiteral("途中にフォルダではないものがあります");
        case ELOOP:
            return QStringLiteral("シンボリックリンクが多すぎます");
        case EDQUOT:
            return QStringLiteral("ディスクの使用量の上限に達しました");
        default:
            return fallback;
    }
}

// strerror's text is decoded with the local 8-bit encoding.
QString system_reason(int error) {
    return system_reason(error, QString::fromLocal8Bit(std::strerror(error)));
}

QString system_reason(const Failure<writer::WriteReason>& failure) {
    return system_reason(failure.sys_errno, QString::fromStdString(writer::reason_text(failure)));
}

QString system_reason(const questions::SetFailure& failure) {
    return system_reason(failure.sys_errno,
                         QString::fromStdString(questions::reason_text(failure)));
}

}  // namespace mirevo::widgets
