#include "writer/write_outcome_text.h"

namespace mirevo::writer {

std::string failure_line(const WriteOutcome& outcome) {
    const std::string path = outcome.path.string();
    switch (outcome.status) {
        case WriteStatus::written:
            return {};
        case WriteStatus::cannot_create:
        case WriteStatus::exists:
            return "cannot create " + path + ": " + outcome.reason;
        case WriteStatus::write_failed:
            return "writing " + path + " failed: " + outcome.reason +
                   "; an earlier file of that name is unchanged";
    }
    // A status added later without its own words still names the file and why.
    return "cannot write " + path + ": " + outcome.reason;
}

}  // namespace mirevo::writer
