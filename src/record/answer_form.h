#pragma once

// An answer as the user types it (UTF-8, line breaks as "\n") and as the
// record holds it (Shift-JIS, CR LF, at most 999 bytes), both ways, without a
// GUI toolkit: the browser edition's answer box counts and cuts by these.

#include <cstddef>
#include <string>
#include <string_view>

#include "record/wizard_record.h"

namespace mirevo {

inline constexpr std::size_t kAnswerBytes = kAnswerLimit - 1;

// The record's bytes for a typed answer: "\n" as CR LF (CR LF and a lone CR
// stay as they are), characters Shift-JIS cannot hold as decimal references,
// cut at a NUL (the record's texts end at one) and to the longest beginning of
// at most `max_bytes` that keeps every character and reference whole.
std::string answer_to_record(std::string_view typed, std::size_t max_bytes = kAnswerBytes);

// How many bytes the typed answer takes in the record, uncut.
std::size_t answer_record_size(std::string_view typed);

// The longest beginning of the typed answer whose record form is at most
// `max_bytes`, cut between characters as the user sees them: a combining
// mark, a variation selector, an emoji's modifier or joined part and the
// second flag letter stay with the character they belong to.
std::string fit_answer(std::string_view typed, std::size_t max_bytes = kAnswerBytes);

// The typed form of stored bytes: CR LF as "\n", and a reference that stands
// for a character Shift-JIS cannot hold, written exactly as answer_to_record
// writes it, as that character; so storing it again gives the same bytes.
std::string answer_from_record(std::string_view stored);

}  // namespace mirevo
