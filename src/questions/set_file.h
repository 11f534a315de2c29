#pragma once

// Question-set files: title + ".txt" in a set folder, q_mat of the current
// folder first (see places::set_folders). Line 1 is the provider's name,
// line 2 the provider's web address, lines 3 to 102 questions 1 to 100. The full
// reading fills the record; the head reading gives the notice screen its link.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "record/wizard_record.h"

namespace mirevo::questions {

inline constexpr std::size_t kProviderLimit = 100;   // full reading: keeps 99 bytes
inline constexpr std::size_t kHeadLimit = 99;        // head reading: keeps 98 bytes
inline constexpr std::size_t kQuestionLimit = 1000;  // keeps 999 bytes
inline constexpr const char* kDefaultSetFolder = "q_mat";

// The file of set `set_name` (Shift-JIS) in `folder`: the title converted to a
// UTF-8 file name, or, when only that exists, the name with the raw Shift-JIS
// bytes (as unpacked from old archives). When neither exists, the UTF-8 one.
std::filesystem::path set_file_path(std::string_view set_name,
                                    const std::filesystem::path& folder = kDefaultSetFolder);

// The file of set `set_name` in the first of `folders` that holds it; empty
// when none does.
std::filesystem::path find_set_file(std::string_view set_name,
                                    const std::vector<std::filesystem::path>& folders);

enum class ReadStatus {
    ok,
    cannot_open,  // missing, a folder, no right to read: "読み込みファイルをオープンできません"
    read_error,  // opened, but reading failed part way; `reason` says why
};

struct ReadResult {
    ReadStatus status = ReadStatus::ok;
    std::string reason;  // the system's reason, in UTF-8, when status is not ok
    int error = 0;       // its errno
    // When no folder holds the set's file: where it was looked for, in order.
    std::vector<std::filesystem::path> searched;
};

// Full reading of the set named by record.set_name into provider_name,
// provider_url and questions 1 to 100, from the first set folder that holds
// it, or from `folder`. These fields are emptied first, so a short file leaves
// the rest empty; a line too long for its field keeps what fits and the rest
// of that line is skipped. On cannot_open the record is unchanged.
ReadResult read_set(WizardRecord& record);
ReadResult read_set(WizardRecord& record, const std::filesystem::path& folder);

struct SetHead {
    ReadResult result;
    std::string name;  // line 1 (discarded by the notice screen)
    std::string url;   // line 2 as read, line end included; empty when the file has fewer lines
};

// Head reading: the first two lines of set `set_name`, each held to 98 bytes,
// from the first set folder that holds it, or from `folder`.
SetHead read_set_head(std::string_view set_name);
SetHead read_set_head(std::string_view set_name, const std::filesystem::path& folder);

}  // namespace mirevo::questions
