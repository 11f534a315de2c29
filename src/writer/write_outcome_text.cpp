/*
 * Turns a failed write into the one English line the command line prints. reason_text picks the
 * words and failure_line adds the path and the kind of failure.
 */
#include "writer/write_outcome_text.h"

#include <cstring>

namespace mirevo::writer {

// A nonzero errno takes precedence, and detail is used only when errno is zero.
std::string reason_text(const Failure<WriteReason>& failure) {
    return failure.sys_errno != 0 ? std::strerror(failure.sys_errno) : failure.detail;
}

std::string failure_line(const std::filesystem::path& path, const Failure<WriteReason>& failure) {
    const std::string reason = reason_text(failure);
    switch (failure.reason) {
        case WriteReason::cannot_create:
        case WriteReason::exists:
            return "cannot create " + path.string() + ": " + reason;
        case WriteReason::write_failed:
            return "writing " + path.string() + " failed: " + reason +
                   "; an earlier file of that name is unchanged";
    }
    // A reason added later without its own words still names the file and why.
    return "cannot write " + path.string() + ": " + reason;
}

}  // namespace mirevo::writer
