#pragma once

// A draft's file. Small, versioned and checksummed, so that a torn write or a
// foreign file is told apart from a draft:
//
//   mirevo-draft 4
//   set <n>            followed by n bytes and a line end
//   question <q>
//   design <n>         followed by n bytes and a line end
//   edition <n>        followed by n bytes and a line end      (since 2)
//   page <n>           followed by n bytes and a line end      (since 2)
//   questions <hex>    the set's fingerprint, 0 when not known (since 2)
//   name <n>           followed by n bytes and a line end      (since 3)
//   bio <n>            followed by n bytes and a line end      (since 3)
//   url <n>            followed by n bytes and a line end      (since 3)
//   answer <i> <n>     one per answer that is not empty, followed by n bytes
//   typed <i> <n>      after its answer, where the answer as typed is kept
//                      beside its bytes, followed by n bytes (since 4)
//   end <checksum>     FNV-1a 64 of every byte before this line, in hex
//
// Texts are written as they are (Shift-JIS; the page path in the file
// system's bytes; the profile and the typed answers in UTF-8). Drafts of
// versions 1 to 3 are read as well.

#include <string>
#include <string_view>

#include "drafts/draft.h"
#include "text/result.h"

namespace mirevo::drafts {

inline constexpr int kFormatVersion = 4;

std::string encode(const Draft& draft);

enum class DecodeError {
    not_a_draft,    // another file, or an empty one
    newer_version,  // written by a later version of the program
    damaged,        // cut short, changed or out of range
};

using Decoded = Result<Draft, DecodeError>;

// The draft, when the whole of it is sound.
Decoded decode(std::string_view bytes);

}  // namespace mirevo::drafts
