/*
 * Serialises a Draft into the versioned, line-based draft file and parses it back. encode always
 * writes the newest version and length-prefixes every text, so any bytes, line ends included,
 * survive the round trip. It closes the file with an FNV-1a 64 checksum of everything before the
 * end line. decode checks the magic line and the version, then has read_body consume the fields in
 * a fixed order through Reader, which rejects any malformed or out-of-range line. Finally it
 * recomputes the checksum over exactly the bytes consumed and requires that nothing follows the
 * end line.
 */
#include "drafts/draft_format.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace mirevo::drafts {

namespace {

// Ends in a space, so the prefix test in decode and numbers("mirevo-draft", ...) agree on the same
// head.
constexpr std::string_view kMagic = "mirevo-draft ";
constexpr std::size_t kSetNameMax = 1000;  // catalogue titles are far shorter
constexpr std::size_t kNameMax = 4096;     // an edition's name, a page's path
// A profile's texts at four bytes a character, the most UTF-8 takes.
constexpr std::size_t kProfileTextMax = 4 * kProfileBioMax;
// An answer as typed: UTF-8 takes at most three bytes for a Shift-JIS byte.
constexpr std::size_t kTypedMax = 3 * (kAnswerLimit - 1);

// Plain FNV-1a 64 over the bytes, with no separator byte, used for the checksum line.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Lowercase hex without leading zeros, at most 16 digits; the zeroed seventeenth char ends the
// string. For example, 255 gives "ff" and 0 gives "0".
std::string hex(std::uint64_t value) {
    char digits[17] = {};
    std::to_chars(digits, digits + 16, value, 16);
    return digits;
}

// Writes "head size", a line end, the raw text and another line end. For head "set" and text "ab"
// that is "set 2\nab\nr". The size lets the reader take the text without scanning it for line
// ends.
void put_text(std::string& out, std::string_view head, std::string_view text) {
    out.append(head).append(" ").append(std::to_string(text.size())).append("\n");
    out.append(text).append("\n");
}

// Reads the draft front to back; any surprise makes it unsound.
class Reader final {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    // The next line without its line end, or nothing when there is none.
    std::optional<std::string_view> line() {
        const std::size_t end = rest_.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view found = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return found;
    }

    // "<word> <number>", in range; with `second`, a second number up to `second_max`.
    bool numbers(std::string_view word, long max, long& first, long* second = nullptr,
                 long second_max = 0) {
        // The word must be followed by exactly one space, so "answer" never matches a line such as
        // "answers 3".
        const auto found = line();
        if (!found || !found->starts_with(word) || found->size() <= word.size() ||
            (*found)[word.size()] != ' ') {
            return false;
        }
        std::string_view args = found->substr(word.size() + 1);
        if (!number(args, max, first)) return false;
        if (second) {
            if (args.empty() || args.front() != ' ') return false;
            args.remove_prefix(1);
            if (!number(args, second_max, *second)) return false;
        }
        // Anything left after the expected numbers, such as a second number where none was asked
        // for, makes the line unsound.
        return args.empty();
    }

    // `size` bytes followed by a line end.
    std::optional<std::string_view> text(std::size_t size) {
        // The text is taken by its count, and the very next byte must be a line end. A size that
        // is off by one fails here.
        if (rest_.size() < size + 1 || rest_[size] != '\n') return std::nullopt;
        const std::string_view found = rest_.substr(0, size);
        rest_.remove_prefix(size + 1);
        return found;
    }

    bool at(std::string_view prefix) const { return rest_.starts_with(prefix); }
    std::string_view rest() const { return rest_; }

private:
    // Consumes leading decimal digits from args. A minus sign parses but fails the range check,
    // and a start without digits fails because end does not move.
    static bool number(std::string_view& args, long max, long& value) {
        const auto [end, error] = std::from_chars(args.data(), args.data() + args.size(), value);
        if (error != std::errc() || end == args.data() || value < 0 || value > max) return false;
        args.remove_prefix(static_cast<std::size_t>(end - args.data()));
        return true;
    }

    std::string_view rest_;
};

// `word <n>` followed by at most `max` bytes.
bool read_text(Reader& in, std::string_view word, std::size_t max, std::string& into) {
    long size = 0;
    if (!in.numbers(word, long(max), size)) return false;
    const auto text = in.text(std::size_t(size));
    if (!text) return false;
    into = *text;
    return true;
}

// Read by hand because the value is hex and may use all 64 bits, beyond what the decimal long of
// numbers holds. An empty value or any trailing character fails.
bool read_fingerprint(Reader& in, std::uint64_t& into) {
    const auto found = in.line();
    constexpr std::string_view kWord = "questions ";
    if (!found || !found->starts_with(kWord)) return false;
    const std::string_view digits = found->substr(kWord.size());
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), into, 16);
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
}

bool read_body(Reader& in, long version, Draft& into) {
    if (!read_text(in, "set", kSetNameMax, into.set_name)) return false;

    long question = 0;
    // A question of 0 is refused because questions start at 1; numbers already caps it at
    // kQuestionCount.
    if (!in.numbers("question", kQuestionCount, question) || question < 1) return false;
    into.question = static_cast<int>(question);

    if (!read_text(in, "design", kDesignLimit - 1, into.design)) return false;
    // A version 1 file has no edition, page or fingerprint lines; those keep the Draft defaults,
    // so the fingerprint reads as 0, not known.
    if (version >= 2 && (!read_text(in, "edition", kNameMax, into.edition) ||
                         !read_text(in, "page", kNameMax, into.page) ||
                         !read_fingerprint(in, into.questions_fingerprint))) {
        return false;
    }
    // Below version 3 the profile stays empty.
    if (version >= 3 && (!read_text(in, "name", kProfileTextMax, into.profile.name) ||
                         !read_text(in, "bio", kProfileTextMax, into.profile.bio) ||
                         !read_text(in, "url", kProfileUrlMax, into.profile.url))) {
        return false;
    }

    long previous = 0;
    // Answers appear only for slots that are not empty, in rising order. The slot <= previous test
    // refuses duplicates and disorder, and because previous starts at 0, slot 0 is refused too.
    while (in.at("answer ")) {
        long slot = 0;
        long size = 0;
        if (!in.numbers("answer", kQuestionCount, slot, &size, long(kAnswerLimit - 1)) ||
            slot <= previous) {
            return false;
        }
        const auto answer = in.text(std::size_t(size));
        if (!answer) return false;
        into.answers[std::size_t(slot)] = *answer;
        previous = slot;
        // A typed line is optional and must name the slot just read. Below version 4 a typed line
        // is never read here, so it fails later at the end line.
        if (version >= 4 && in.at("typed ")) {
            long typed_slot = 0;
            if (!in.numbers("typed", kQuestionCount, typed_slot, &size, long(kTypedMax)) ||
                typed_slot != slot) {
                return false;
            }
            const auto typed = in.text(std::size_t(size));
            if (!typed) return false;
            into.typed[std::size_t(slot)] = *typed;
        }
    }
    return true;
}

}  // namespace

std::string encode(const Draft& draft) {
    // Always the current version with every field, so an older draft that is decoded and encoded
    // again becomes version kFormatVersion.
    std::string out = std::string(kMagic) + std::to_string(kFormatVersion) + "\n";
    put_text(out, "set", draft.set_name);
    out.append("question ").append(std::to_string(draft.question)).append("\n");
    put_text(out, "design", draft.design);
    put_text(out, "edition", draft.edition);
    put_text(out, "page", draft.page);
    out.append("questions ").append(hex(draft.questions_fingerprint)).append("\n");
    put_text(out, "name", draft.profile.name);
    put_text(out, "bio", draft.profile.bio);
    put_text(out, "url", draft.profile.url);
    for (int slot = 1; slot <= kQuestionCount; ++slot) {
        const std::string& answer = draft.answers[std::size_t(slot)];
        // An empty answer is skipped together with its typed text, even when typed text was kept.
        if (answer.empty()) continue;
        put_text(out, "answer " + std::to_string(slot), answer);
        const std::string& typed = draft.typed[std::size_t(slot)];
        if (!typed.empty()) put_text(out, "typed " + std::to_string(slot), typed);
    }
    // The checksum spans the magic line through the last answer, the same span decode measures as
    // checked.
    const std::uint64_t checksum = fnv1a(out);
    out.append("end ").append(hex(checksum)).append("\n");
    return out;
}

Decoded decode(std::string_view bytes) {
    Reader in(bytes);
    long version = 0;
    // Without the magic the file is foreign or empty; once the magic matches, any later problem
    // counts as damage.
    if (!in.at(kMagic)) return fail(DecodeError::not_a_draft);
    if (!in.numbers("mirevo-draft", 1'000'000, version)) return fail(DecodeError::damaged);
    // Tested before the body is read, so a newer file is reported as newer rather than as damaged.
    if (version > kFormatVersion) return fail(DecodeError::newer_version);
    if (version < 1) return fail(DecodeError::damaged);

    Draft read;
    if (!read_body(in, version, read)) return fail(DecodeError::damaged);
    // The number of bytes read_body consumed, which is everything before the end line.
    const std::size_t checked = bytes.size() - in.rest().size();
    const auto end = in.line();
    // The end line must match the recomputed hex exactly and be the last bytes in the file.
    // Anything after it, or a missing final line end, counts as damage.
    if (!end || *end != "end " + hex(fnv1a(bytes.substr(0, checked))) || !in.rest().empty()) {
        return fail(DecodeError::damaged);
    }
    return read;
}

}  // namespace mirevo::drafts
