#pragma once

// An answer as the user types it (UTF-8, line breaks as "\n") and as the
// record holds it (Shift-JIS, CR LF, at most 999 bytes), both ways, without a
// GUI toolkit: the browser edition's answer box counts and cuts by these.

#include <cstddef>
#include <optional>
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

// The same, where a byte that does not decode stays itself (text/kept_bytes.h)
// instead of becoming U+FFFD, for a copy that must read back byte for byte.
std::string answer_from_record_keeping_bytes(std::string_view stored);
// Its inverse: the record's bytes for such a text, uncut.
std::string answer_to_record_keeping_bytes(std::string_view typed);

// What the user typed, beside the record's bytes. Shift-JIS holds some
// characters that look alike as one (〜 and ～, ‖ and ∥, − and －, ¢ and ￠,
// £ and ￡, ¬ and ￢), so the record keeps the typed text wherever its bytes
// alone would give back something else. The bytes stay the one truth: the
// typed text counts only while storing it gives exactly those bytes.

// Stores `typed` as answer `slot` (1 to 100): answer_to_record's bytes, and
// the typed text beside them where it is needed.
void set_answer(WizardRecord& record, int slot, std::string_view typed,
                std::size_t max_bytes = kAnswerBytes);

// Keeps `typed` beside answer `slot`'s bytes as they are, where it stores as
// exactly those bytes and they alone would not give it back; any other typed
// text of the slot is forgotten.
void keep_typed(WizardRecord& record, int slot, std::string_view typed);

// The typed text kept for answer `slot` that still stores as its bytes; none
// when the bytes give the answer back by themselves.
std::optional<std::string_view> kept_typed(const WizardRecord& record, int slot);

// Answer `slot` as the user typed it: the kept typed text, else
// answer_from_record of its bytes.
std::string typed_answer(const WizardRecord& record, int slot);

// Answer `slot` in UTF-8 as a page shows it: the record's text, line breaks
// CR LF, with the characters the user typed.
std::string answer_utf8(const WizardRecord& record, int slot);

// Empties every answer, the typed texts too.
void clear_answers(WizardRecord& record);

}  // namespace mirevo
