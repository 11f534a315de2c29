// Arbitrary bytes through the set-file reader, the text core and the draft reader. Every check
// that fails traps, so the fuzzer reports the input.

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drafts/draft_format.h"
#include "questions/set_file.h"
#include "record/wizard_record.h"
#include "text/encoding.h"
#include "text/sjis.h"
#include "text/textio.h"

namespace {

namespace fs = std::filesystem;
using namespace mirevo;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

constexpr std::string_view kSetName = "fuzz";

// A q_mat folder of our own, made once and removed when the fuzzer exits.
class SetFolder final {
public:
    SetFolder() {
        std::string root = (fs::temp_directory_path() / "mirevo-fuzz-XXXXXX").string();
        if (::mkdtemp(root.data()) == nullptr) __builtin_trap();
        root_ = root;
        fs::create_directory(path());
    }
    ~SetFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    SetFolder(const SetFolder&) = delete;
    SetFolder& operator=(const SetFolder&) = delete;
    fs::path path() const { return root_ / "q_mat"; }

private:
    fs::path root_;
};

fs::path set_folder() {
    static const SetFolder folder;
    return folder.path();
}

// The lines as the text-mode rules give them: 0x1A ends the file, CR LF is one
// line end, a lone LF ends a line, a lone CR is an ordinary byte.
struct Line {
    std::string text;
    bool has_end;
};
std::vector<Line> model_lines(std::string_view bytes, std::size_t count) {
    std::vector<Line> lines;
    Line current{"", false};
    for (std::size_t i = 0; i < bytes.size() && lines.size() < count; ++i) {
        const char c = bytes[i];
        if (c == '\x1A') break;
        const bool crlf = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (c == '\n' || crlf) {
            if (crlf) ++i;
            current.has_end = true;
            lines.push_back(current);
            current = {"", false};
        } else {
            current.text.push_back(c);
        }
    }
    if (!current.text.empty() && lines.size() < count) lines.push_back(current);
    return lines;
}

// What a field shows of a line read with `limit`: the whole line when it fits,
// else its longest beginning that splits no character; a NUL ends the text.
std::string expected_field(const Line& line, std::size_t limit) {
    const std::size_t keep = limit - 1;
    std::string kept = line.text.size() + (line.has_end ? 1 : 0) <= keep
                           ? line.text + (line.has_end ? "\n" : "")
                           : std::string(sjis::cut(line.text, keep));
    return kept.substr(0, kept.find('\0'));
}

template <std::size_t Width>
void check_field(const FixedText<Width>& field, const std::string& expected) {
    check(std::memchr(field.c_str(), '\0', Width) != nullptr);
    check(field.view() == expected);
}

void fuzz_reader(std::string_view bytes) {
    static WizardRecord record;  // reused, so that leftovers of the last input would show
    const fs::path path = set_folder() / (std::string(kSetName) + ".txt");
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"),
                                                            &std::fclose);
        check(out != nullptr);
        check(std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size());
    }
    record.set_name = kSetName;
    check(questions::read_set(record, set_folder()).has_value());

    const std::vector<Line> lines = model_lines(bytes, 102);
    const auto line_field = [&](std::size_t index, std::size_t limit) {
        return index < lines.size() ? expected_field(lines[index], limit) : std::string();
    };
    check_field(record.provider_name, line_field(0, questions::kProviderLimit));
    check_field(record.provider_url, line_field(1, questions::kProviderLimit));
    for (int i = 1; i <= kQuestionCount; ++i) {
        check_field(record.questions[i], line_field(i + 1, questions::kQuestionLimit));
    }
    check(record.questions[0].empty());

    const questions::HeadResult head = questions::read_set_head(kSetName, set_folder());
    check(head.has_value());
    const auto head_line = [&](std::size_t index) {
        if (index >= lines.size()) return std::string();
        const Line& line = lines[index];
        return line.text.size() + (line.has_end ? 1 : 0) <= questions::kHeadLimit - 1
                   ? line.text + (line.has_end ? "\n" : "")
                   : std::string(sjis::cut(line.text, questions::kHeadLimit - 1));
    };
    check(head->name == head_line(0));
    check(head->url == head_line(1));
}

// Strict UTF-8: no stray continuation bytes, overlong forms, surrogates or
// values above U+10FFFF.
bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char first = byte(i);
        const std::size_t length = first < 0x80   ? 1
                                   : first < 0xC2 ? 0
                                   : first < 0xE0 ? 2
                                   : first < 0xF0 ? 3
                                   : first < 0xF5 ? 4
                                                  : 0;
        if (length == 0 || i + length > text.size()) return false;
        char32_t cp = length == 1 ? first : first & (0x7F >> length);
        for (std::size_t j = 1; j < length; ++j) {
            if ((byte(i + j) & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (byte(i + j) & 0x3F);
        }
        const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Walks `text` by characters; true when `pos` is where one starts (or the end).
bool on_boundary(std::string_view text, std::size_t pos) {
    std::size_t walk = 0;
    while (walk < pos) walk += sjis::char_width(text, walk);
    return walk == pos;
}

void fuzz_text(std::string_view bytes) {
    if (bytes.empty()) return;
    const std::size_t k = static_cast<unsigned char>(bytes[0]) % (bytes.size() + 2);
    const std::string_view text = bytes.substr(1);

    const std::string_view kept = sjis::cut(text, k);
    check(kept.size() <= k && text.starts_with(kept) && on_boundary(text, kept.size()));
    if (kept.size() < text.size()) check(kept.size() + sjis::char_width(text, kept.size()) > k);

    const long n = static_cast<long>(k) - 3;
    const std::string_view tail = sjis::right(text, n);
    check(tail.size() == (n <= 0 ? 0 : std::min<std::size_t>(n, text.size())));
    check(text.ends_with(tail));

    const std::string_view from = text.substr(0, std::min<std::size_t>(k % 5, text.size()));
    check(sjis::replace_all(text, from, from) == text);
    const std::string replaced = sjis::replace_all(text, sjis::kLineBreakEscape, "<br>");
    for (std::size_t pos = 0; pos < replaced.size(); pos += sjis::char_width(replaced, pos)) {
        check(replaced.compare(pos, sjis::kLineBreakEscape.size(), sjis::kLineBreakEscape) != 0);
    }

    const std::string utf8 = encoding::to_utf8(text);
    check(utf8.size() <= text.size() * 3);
    check(is_valid_utf8(utf8));
    if (utf8.find("\xEF\xBF\xBD") == std::string::npos) {
        check(encoding::to_utf8(encoding::to_sjis(utf8)) == utf8);
    }

    const std::string sjis_text = encoding::to_sjis(text);
    const encoding::Fitted fitted = encoding::to_sjis_within(text, k);
    check(fitted.sjis.size() <= k && sjis_text.starts_with(fitted.sjis));
    check(fitted.cut == (fitted.sjis.size() < sjis_text.size()));

    textio::TextOut out;
    out << text;
    std::size_t line_feeds = 0;
    for (std::size_t i = 0; i < out.bytes().size(); ++i) {
        if (out.bytes()[i] != '\n') continue;
        ++line_feeds;
        check(i > 0 && out.bytes()[i - 1] == '\r');
    }
    check(out.bytes().size() == text.size() + line_feeds);
}

}  // namespace

// A draft's file: refused or read whole; what is read writes back to the same
// reading, so a saved draft always comes back as it was.
void fuzz_draft(std::string_view bytes) {
    const drafts::Decoded read = drafts::decode(bytes);
    if (!read) return;
    check(read->question >= 1 && read->question <= kQuestionCount);
    const drafts::Decoded again = drafts::decode(drafts::encode(*read));
    check(again && *again == *read);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz_reader(bytes);
    fuzz_text(bytes);
    fuzz_draft(bytes);
    return 0;
}
