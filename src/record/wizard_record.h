#pragma once

// The wizard record: everything the screens share during a pass. Texts are
// NUL-terminated Shift-JIS bytes in fixed-width fields, as the set files and the
// page count them; slot 0 of the question-indexed arrays exists and is never used.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "record/edition.h"
#include "text/sjis.h"

namespace mirevo {

// A fixed-width, always NUL-terminated byte text.
template <std::size_t Width>
class FixedText final {
public:
    static constexpr std::size_t width = Width;

    std::string_view view() const { return {bytes_.data(), ::strnlen(bytes_.data(), Width)}; }
    const char* c_str() const { return bytes_.data(); }
    bool empty() const { return bytes_[0] == '\0'; }

    // Stores at most `limit` - 1 bytes of `text` (limit counts the terminator,
    // as every transfer into these fields does), cut on a character boundary.
    void assign(std::string_view text, std::size_t limit = Width) {
        if (limit == 0) return;
        if (limit > Width) limit = Width;
        const std::size_t n = sjis::boundary_at_most(text, limit - 1);
        std::memcpy(bytes_.data(), text.data(), n);
        bytes_[n] = '\0';
    }

    // Empties the text; the bytes behind the terminator are left as they are.
    void clear() { bytes_[0] = '\0'; }

    // Compares every byte of the field, those behind the terminator too.
    bool operator==(const FixedText&) const = default;

private:
    std::array<char, Width> bytes_{};
};

inline constexpr int kQuestionCount = 100;
inline constexpr std::size_t kProviderWidth = 301;
inline constexpr std::size_t kSlotWidth = 1001;
inline constexpr std::size_t kDesignWidth = 19;

// Limits of the transfers into the record (each counts the terminator).
inline constexpr std::size_t kAnswerLimit = 1000;  // an answer keeps at most 999 bytes
inline constexpr std::size_t kDesignLimit = 19;    // a design name keeps at most 18 bytes

// The modern page's own name: whose page it is, a line about them, and the
// address where it will live. UTF-8 as typed (only the modern page shows
// them); each empty when not given, and each one line.
struct PageProfile {
    std::string name;
    std::string bio;
    std::string url;

    bool operator==(const PageProfile&) const = default;
};

// Limits of the profile's texts, in characters (a web address: in bytes).
inline constexpr std::size_t kProfileNameMax = 40;
inline constexpr std::size_t kProfileBioMax = 120;
inline constexpr std::size_t kProfileUrlMax = 1000;

struct WizardRecord {
    std::string set_name;   // title of the chosen set, Shift-JIS
    std::int32_t q_no = 0;  // question on the answer screen, 1 to 100 while it is open
    FixedText<kProviderWidth> provider_name;                        // set file line 1
    FixedText<kProviderWidth> provider_url;                         // set file line 2
    std::array<FixedText<kSlotWidth>, kQuestionCount + 1> answers;  // slots 1..100
    // Slot i: answer i as the user typed it (UTF-8, line breaks "\n"), kept
    // only where the Shift-JIS of `answers` would give back other characters
    // (〜 U+301C and ～ U+FF5E are both 0x81 0x60). It counts only while it
    // still stores as `answers` holds it: record/answer_form.h.
    std::array<std::string, kQuestionCount + 1> typed_answers;
    std::array<FixedText<kSlotWidth>, kQuestionCount + 1> questions;  // slots 1..100
    FixedText<kDesignWidth> design;  // one of the twelve design names, or empty
    Edition edition = Edition::classic;
    bool noindex = false;     // modern edition only: asks search engines to leave the page out
    bool skip_empty = false;  // modern edition only: unanswered questions are left out
    PageProfile profile;      // modern edition only
    // A pass that edits a written page: the page's path (native bytes), and
    // whether it is a classic page in UTF-8, which is written back so. Empty
    // and false for a new page.
    std::string page;
    bool classic_utf8 = false;

    bool operator==(const WizardRecord&) const = default;
};

}  // namespace mirevo
