/*
 * Loads a page this program wrote, for --read and --from. read_whole fetches the bytes within the
 * page size limit, read_page checks that they are such a page, and load_page refuses one changed
 * by hand unless forced. page_form names a page's form in messages.
 */
#include "cli/page_input.h"

#include <string_view>

#include "cli/command_support.h"
#include "files/input.h"
#include "record/edition.h"

namespace mirevo::cli {

namespace {

// A page over the size limit is reported with the reader's own too-large text, so the message
// matches the one the reader gives for an oversized page. Any other input failure is named as it
// is.
std::string read_whole(const Console& console, const std::string& name, const std::string& source) {
    files::InputResult input = read_named_input(console, name, reader::kMaxPageBytes);
    if (!input && input.reason() == files::InputReason::too_large) {
        throw Stop{kBadInput, source + reader::failure_text(fail(reader::Reason::too_large))};
    }
    if (!input) {
        throw Stop{kBadInput,
                   "cannot read " + source + ": " + files::input_failure_text(input.error())};
    }
    return std::move(*input);
}

}  // namespace

reader::ReadPage load_page(Console& console, const std::string& name, bool force) {
    // This phrase begins every message below, so each one names standard input or the file.
    const std::string source = name == "-" ? "the page from standard input" : "the page " + name;
    reader::ReadResult result = reader::read_page(read_whole(console, name, source));
    if (!result) throw Stop{kBadInput, source + reader::failure_text(result.error())};
    reader::ReadPage page = std::move(*result);
    // `changed` holds the first line that differs and that line's text.
    if (page.changed) {
        const std::string where =
            "line " + std::to_string(page.changed->line) + " (" + page.changed->text + ")";
        if (!force) {
            throw Stop{kBadInput, source + " was changed by hand after it was written: " + where +
                                      " is not what this program writes. --force reads its "
                                      "answers anyway, and the change is lost when it is "
                                      "written again"};
        }
        // With `force` the page is returned with `changed` still set, after the warning.
        warning_line(console, source + " was changed by hand after it was written, first at " +
                                  where + "; its answers are read as they stand");
    }
    return page;
}

// Any encoding other than utf8 is named Shift-JIS.
std::string page_form(Edition edition, writer::PageEncoding encoding) {
    return std::string(edition_name(edition)) + ", " +
           (encoding == writer::PageEncoding::utf8 ? "UTF-8" : "Shift-JIS");
}

}  // namespace mirevo::cli
