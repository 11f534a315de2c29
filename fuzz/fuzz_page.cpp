// Arbitrary bytes as the answers, title and provider of a modern page, and
// through the sanitizer: whatever they hold, the page keeps its hundred items
// and its one script element (the record, as data), and sanitizing is stable.
// Every check that fails traps, so the fuzzer reports the input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "html/sanitizer.h"
#include "record/wizard_record.h"
#include "writer/designs.h"
#include "writer/modern/modern_page.h"

namespace {

using namespace mirevo;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

std::size_t count(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos;
         at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::string once = html::sanitize(input);
    check(html::sanitize(once) == once);
    (void)html::to_text(input);
    (void)html::to_markdown(input);

    // The first byte picks the design; the rest, cut at NULs, fill the texts.
    WizardRecord record;
    record.edition = Edition::modern;
    record.design.assign(writer::design_name_sjis(size ? data[0] % writer::kDesignCount : 0));
    std::string_view rest = input.substr(size ? 1 : 0);
    const auto next = [&rest] {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        const std::string_view piece = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        return piece;
    };
    record.set_name = std::string(next());
    record.provider_name.assign(next());
    record.provider_url.assign(next());
    for (int i = 1; i <= kQuestionCount && !rest.empty(); ++i) {
        record.questions[i].assign(next());
        record.answers[i].assign(next(), kAnswerLimit);
    }
    const std::string page = writer::render_modern_page(record);
    check(count(page, "<li class=\"item\" id=\"q") == std::size_t(kQuestionCount));
    check(count(page, "<script") == 1 && count(page, "</script") == 1);
    check(count(page, "<h1>") == 1 && count(page, "</main>") == 1);
    return 0;
}
