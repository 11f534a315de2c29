#pragma once

// The draft of a pass: what the user has chosen and typed so far (set title,
// question on screen, answers, design), kept in a file so that a crash, a
// logout or a power cut loses nothing. The file is small, versioned and
// checksummed, so a torn write or a foreign file is told apart from a draft.
//
//   mirevo-draft 1
//   set <n>            followed by n bytes and a line end
//   question <q>
//   design <n>         followed by n bytes and a line end
//   answer <i> <n>     one per answer that is not empty, followed by n bytes
//   end <checksum>     FNV-1a 64 of every byte before this line, in hex
//
// Texts are the record's Shift-JIS bytes, written as they are.

#include <string>
#include <string_view>

#include "record/wizard_record.h"

namespace mirevo::draft {

inline constexpr int kFormatVersion = 1;

std::string encode(const WizardRecord& record);

enum class DecodeError {
    none,
    not_a_draft,    // another file, or an empty one
    newer_version,  // written by a later version of the program
    damaged,        // cut short, changed or out of range
};

// Reads a draft into set_name, q_no, answers and design of `record`. The
// record is changed only when the whole draft is sound.
DecodeError decode(std::string_view bytes, WizardRecord& record);

}  // namespace mirevo::draft
