#include "cli/import_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/command_support.h"
#include "files/input.h"
#include "places/places.h"
#include "questions/set_file.h"
#include "questions/set_import.h"
#include "writer/atomic_file.h"

namespace mirevo::cli {

namespace {

namespace fs = std::filesystem;

// A question list holds at most about 300 kB (a set file is at most about
// 100 kB in Shift-JIS); the limit bounds the time spent on an endless input.
constexpr std::size_t kListInputLimit = std::size_t{1} << 20;  // 1 MiB

std::string read_list(const Console& console, const std::string& name) {
    const std::string source =
        name == "-" ? "the question list from standard input" : "the question list " + name;
    files::InputResult input = read_named_input(console, name, kListInputLimit);
    if (!input && input.reason() == files::InputReason::too_large) {
        throw Stop{kBadInput, source + " is too large: more than 1 MiB (" +
                                  std::to_string(kListInputLimit) + " bytes)"};
    }
    if (!input) {
        throw Stop{kBadInput,
                   "cannot read " + source + ": " + files::input_failure_text(input.error())};
    }
    return std::move(*input);
}

}  // namespace

int import_command(const Options& options, Console& console) {
    if (!options.set) {
        throw Stop{kBadInput, "--import needs --set TITLE, the set the list is for"};
    }
    const std::string title = catalogue_title(*options.set);
    const questions::ImportResult set = questions::import_set(read_list(console, *options.import));
    if (!set) {
        throw Stop{kBadInput, "cannot import " +
                                  (*options.import == "-" ? "standard input" : *options.import) +
                                  ": " + set.error().detail};
    }
    const fs::path folder = places::user_set_folder();
    // The name the set lookup reads, an old archive's Shift-JIS name included.
    const fs::path target = questions::set_file_path(title, folder);
    std::error_code error;
    if (!options.force && fs::exists(fs::symlink_status(target, error))) {
        throw Stop{kBadInput, target.string() + " exists; --force replaces it"};
    }
    create_folder(folder);
    // Without --force the set is made only under a free name, so of two
    // imports at once exactly one wins and the other is told.
    const writer::WriteResult written = options.force
                                            ? writer::write_file_atomically(target, *set)
                                            : writer::create_file_atomically(target, *set);
    if (!written && written.reason() == writer::WriteReason::exists) {
        throw Stop{kBadInput, target.string() + " exists; --force replaces it"};
    }
    stop_unless_written(target, written);
    // q_mat of the current folder is searched first and may hide the new set.
    const fs::path found = questions::find_set_file(title, places::set_folders());
    if (found != target) {
        warning_line(console, "the set lookup reads " + fs::absolute(found, error).string() +
                                  " first, which holds a set of the same title");
    }
    print_written_path(console, target);
    return kSuccess;
}

}  // namespace mirevo::cli
