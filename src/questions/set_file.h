#pragma once

// Question-set files: title + ".txt" in a set folder, q_mat of the current
// folder first (see places::set_folders). Line 1 is the provider's name,
// line 2 the provider's web address, lines 3 to 102 questions 1 to 100. The full
// reading fills the record; the head reading gives the notice screen its link.
// Only a regular file (or a link to one) counts as a set file: a folder, a pipe
// or a device under the name is passed over, so that it neither hides a set
// file in a later folder nor holds the reading up.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/wizard_record.h"
#include "text/result.h"

namespace mirevo::questions {

inline constexpr std::size_t kProviderLimit = 100;   // full reading: keeps 99 bytes
inline constexpr std::size_t kHeadLimit = 99;        // head reading: keeps 98 bytes
inline constexpr std::size_t kQuestionLimit = 1000;  // keeps 999 bytes
inline constexpr const char* kDefaultSetFolder = "q_mat";
// A set file is about 10 KiB; a reading that has taken this much without
// reaching the end of line 102 gives up rather than read on for minutes.
inline constexpr std::size_t kSetFileBudget = std::size_t{16} << 20;

// The file of set `set_name` (Shift-JIS) in `folder`: the title converted to a
// UTF-8 file name, or, when only that exists, the name with the raw Shift-JIS
// bytes (as unpacked from old archives). When neither is a regular file, the
// UTF-8 one.
std::filesystem::path set_file_path(std::string_view set_name,
                                    const std::filesystem::path& folder = kDefaultSetFolder);

struct SetLookup {
    std::filesystem::path file;  // empty when no folder holds the set's file
    // Paths named like the set's file in the folders looked at, in order, that
    // were passed over as not regular files (a folder, a pipe, a device).
    std::vector<std::filesystem::path> skipped;
};

// The file of set `set_name` in the first of `folders` that holds it.
SetLookup look_up_set(std::string_view set_name, const std::vector<std::filesystem::path>& folders);

// look_up_set's file: empty when no folder holds it.
std::filesystem::path find_set_file(std::string_view set_name,
                                    const std::vector<std::filesystem::path>& folders);

// What every front end says of a set that does not read (UTF-8).
inline constexpr std::string_view kCannotOpenText = "読み込みファイルをオープンできません";
inline constexpr std::string_view kTooLargeText =
    "読み込みファイルが大きすぎます。質問セットのファイルではないようです。";

enum class SetReason {
    cannot_open,  // missing, a folder, no right to read: kCannotOpenText
    read_error,   // opened, but reading failed part way
    too_large,    // kSetFileBudget read without reaching the end of line 102 (errno EFBIG)
};

// Why a set did not read: the reason and its errno, with our own words in
// `detail` where they say more than the system's (too_large), and where the
// set's file was looked for.
struct SetFailure : Failure<SetReason> {
    explicit SetFailure(Failure<SetReason> failure = {}) : Failure<SetReason>(std::move(failure)) {}

    // When no folder holds the set's file: where it was looked for, in order.
    std::vector<std::filesystem::path> searched;
    // What the lookup passed over on the way (see SetLookup::skipped).
    std::vector<std::filesystem::path> skipped;
};

// The reason in words, in UTF-8: `detail`, else the system's for its errno.
std::string reason_text(const SetFailure& failure);

struct SetRead {
    // Question lines the file held (0 to 100): an empty set file reads, but
    // its page would have no questions.
    int questions = 0;
    // What the lookup passed over before the file it read.
    std::vector<std::filesystem::path> skipped;
};

using ReadResult = Result<SetRead, SetReason, SetFailure>;

// Full reading of the set named by record.set_name into provider_name,
// provider_url and questions 1 to 100, from the first set folder that holds
// it, or from `folder`. These fields are emptied first, so a short file leaves
// the rest empty; a line too long for its field keeps what fits and the rest
// of that line is skipped. A set that does not read leaves the record
// unchanged, except on read_error: it then holds the lines read before the
// error.
ReadResult read_set(WizardRecord& record);
ReadResult read_set(WizardRecord& record, const std::filesystem::path& folder);

// The full reading of a set file's bytes, by the same rules.
ReadResult read_set_bytes(WizardRecord& record, std::string_view bytes);

struct SetHead {
    std::string name;  // line 1 (discarded by the notice screen)
    std::string url;   // line 2 as read, line end included; empty when the file has fewer lines
    std::vector<std::filesystem::path> skipped;  // as SetRead::skipped
};

using HeadResult = Result<SetHead, SetReason, SetFailure>;

// Head reading: the first two lines of set `set_name`, each held to 98 bytes,
// from the first set folder that holds it, or from `folder`.
HeadResult read_set_head(std::string_view set_name);
HeadResult read_set_head(std::string_view set_name, const std::filesystem::path& folder);

// The head reading of a set file's bytes.
HeadResult read_set_head_bytes(std::string_view bytes);

}  // namespace mirevo::questions
