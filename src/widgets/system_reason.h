#pragma once

// Why a file could not be read or written, as the wizard's Japanese boxes say
// it: Japanese for the errors a user meets and can act on, the system's own
// words for the rest. mirevo-page keeps the system's words throughout.

#include <QString>

#include "text/result.h"
#include "writer/atomic_file.h"

namespace mirevo::questions {
struct SetFailure;
}

namespace mirevo::widgets {

// The reason for errno `error`: ENOSPC and EFBIG (a full disk), EACCES and
// EPERM, EROFS, ENOENT, EISDIR, ENAMETOOLONG, ELOOP and EDQUOT in Japanese;
// `fallback` as given for 0 (the reason is in our own words) and for any
// other error.
QString system_reason(int error, const QString& fallback);
// The same, with the system's own words for the rest.
QString system_reason(int error);

// The reason of a failed write or read; its own words (UTF-8) are the fallback.
QString system_reason(const Failure<writer::WriteReason>& failure);
QString system_reason(const questions::SetFailure& failure);

}  // namespace mirevo::widgets
