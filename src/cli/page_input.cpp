#include "cli/page_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <variant>

#include "cli/bounded_read.h"
#include "cli/command_support.h"
#include "record/edition.h"

namespace mirevo::cli {

namespace {

std::string read_whole(const std::string& name, const std::string& source) {
    const bool standard_input = name == "-";
    const int fd = standard_input ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Stop{kBadInput, "cannot read " + source + ": " + std::strerror(errno)};
    std::string bytes;
    const int error = read_bounded(fd, reader::kMaxPageBytes,
                                   [&bytes](std::string_view piece) { bytes += piece; });
    if (!standard_input) ::close(fd);
    if (error == kTooLarge) {
        throw Stop{kBadInput,
                   source + " is " + std::string(reader::failure_text(reader::Failure::too_large))};
    }
    if (error != 0) throw Stop{kBadInput, "cannot read " + source + ": " + std::strerror(error)};
    return bytes;
}

}  // namespace

reader::ReadPage load_page(const std::string& name, bool force) {
    const std::string source = name == "-" ? "the page from standard input" : "the page " + name;
    reader::ReadResult result = reader::read_page(read_whole(name, source));
    if (const auto* failure = std::get_if<reader::Failure>(&result)) {
        throw Stop{kBadInput, source + " is " + std::string(reader::failure_text(*failure))};
    }
    reader::ReadPage page = std::move(std::get<reader::ReadPage>(result));
    if (page.changed) {
        const std::string where =
            "line " + std::to_string(page.changed->line) + " (" + page.changed->text + ")";
        if (!force) {
            throw Stop{kBadInput, source + " was changed by hand after it was written: " + where +
                                      " is not what this program writes. --force reads its "
                                      "answers anyway, and the change is lost when it is "
                                      "written again"};
        }
        warning_line(source + " was changed by hand after it was written, first at " + where +
                     "; its answers are read as they stand");
    }
    return page;
}

std::string page_form(Edition edition, writer::PageEncoding encoding) {
    return std::string(edition_name(edition)) + ", " +
           (encoding == writer::PageEncoding::utf8 ? "UTF-8" : "Shift-JIS");
}

}  // namespace mirevo::cli
