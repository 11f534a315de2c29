// mirevo-page: writes a Mirevo page from the command line, as the wizard does
// at its end, from a set title, a design and a file of answers; also makes a
// set file from a question list copied from a web page.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/answers_input.h"
#include "cli/bounded_read.h"
#include "cli/preview_sample.h"
#include "files/temp_file.h"
#include "places/places.h"
#include "questions/catalogue.h"
#include "questions/set_file.h"
#include "questions/set_import.h"
#include "record/wizard_record.h"
#include "text/encoding.h"
#include "writer/atomic_file.h"
#include "writer/designs.h"
#include "writer/page_encoding.h"
#include "writer/page_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace mirevo;

constexpr std::string_view kProgram = "mirevo-page";

enum ExitCode : int { kSuccess = 0, kWriteFailed = 1, kBadInput = 2, kOutOfMemory = 3 };

constexpr std::string_view kHelp = R"(Usage:
  mirevo-page --set TITLE --design DESIGN --answers FILE --output NAME
              [--q-mat DIR] [--encoding shift_jis|utf-8]
  mirevo-page --import FILE --set TITLE [--force]
  mirevo-page --list
  mirevo-page --previews DIR
  mirevo-page --help | --version

Writes a Mirevo self-introduction page, as the wizard does at its end, or
makes a question set from a question list.

  --set TITLE      the question set, by its title as the catalogue lists it
                   (for example 大学生に100の質問). Its file TITLE.txt is read
                   from the first set folder that holds it: q_mat in the
                   current folder, then $XDG_DATA_HOME/mirevo/q_mat, then
                   mirevo/q_mat in each folder of $XDG_DATA_DIRS.
  --q-mat DIR      read the set file from DIR only.
  --design DESIGN  one of the twelve designs, written as listed (for example
                   テンプレ2(緑版)).
  --answers FILE   UTF-8 text of at most 1 MiB; line i is the answer to question
                   i. Missing lines are empty answers, lines after the 100th are
                   ignored, and "-" reads standard input. Characters that
                   Shift-JIS cannot hold become character references; an answer
                   longer than 999 bytes in Shift-JIS is cut at a character
                   boundary, and one with a NUL byte is cut there, with a warning.
  --output NAME    the page is written as NAME.html, relative to the current
                   folder. An earlier file of that name is replaced only once
                   the new page is complete.
  --encoding ENC   shift_jis (the default): the page as the wizard writes it,
                   Shift-JIS without a character-set declaration. utf-8: the
                   same page in UTF-8 with <META charset="UTF-8"> in its head,
                   for a host that serves every page as UTF-8 (where the
                   Shift-JIS page shows as mojibake).
  --import FILE    makes the set TITLE (--set) from a question list in FILE
                   ("-": standard input), UTF-8 or Shift-JIS text: line 1 the
                   provider's name, line 2 the address, then the 100 questions.
                   A question without its lead gets 001. to 100.; <br> or \r\n
                   in a question is a line break. The set file TITLE.txt goes
                   into $XDG_DATA_HOME/mirevo/q_mat (~/.local/share/mirevo/q_mat),
                   where the wizard finds it, and its path is printed. A list
                   the set reader would cut or misread is refused, naming the
                   line, and nothing is written.
  --force          with --import: replaces the set file if it exists.
  --list           lists the genres with their set titles, each with the folder
                   its file comes from, then the designs.
  --previews DIR   writes the twelve preview pages 1-1.htm to 4-3.htm into DIR.

On success the path of the written page or set file is printed. Exit status:
0 written, 1 the file could not be created or written (an earlier file stays
as it was) or its path could not be printed, 2 a bad option, an unknown title,
design or encoding, an input that cannot be read or is too large, a refused
question list or a set file that exists without --force (nothing is written),
3 out of memory.
)";

void error_line(std::string_view text) {
    std::cerr << kProgram << ": " << text << '\n';
}

void warning_line(std::string_view text) {
    std::cerr << kProgram << ": warning: " << text << '\n';
}

// A reason to stop with a message and an exit status.
struct Stop {
    ExitCode code;
    std::string message;
};

struct Options {
    std::optional<std::string> set, design, answers, output, q_mat, previews, encoding, import;
    bool list = false, help = false, version = false, force = false;
};

Options parse_options(int argc, char** argv) {
    Options options;
    const struct {
        std::string_view name;
        std::optional<std::string> Options::*value;
    } valued[] = {
        {"--set", &Options::set},           {"--design", &Options::design},
        {"--answers", &Options::answers},   {"--output", &Options::output},
        {"--q-mat", &Options::q_mat},       {"--previews", &Options::previews},
        {"--encoding", &Options::encoding}, {"--import", &Options::import},
    };
    const struct {
        std::string_view name;
        bool Options::*flag;
    } flags[] = {{"--list", &Options::list},
                 {"--help", &Options::help},
                 {"-h", &Options::help},
                 {"--version", &Options::version},
                 {"--force", &Options::force}};

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string_view> inline_value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inline_value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        bool known = false;
        for (const auto& option : valued) {
            if (arg != option.name) continue;
            known = true;
            if (!inline_value && i + 1 >= argc) {
                throw Stop{kBadInput, std::string(arg) + " needs a value (see mirevo-page --help)"};
            }
            if (options.*option.value) {
                throw Stop{kBadInput, std::string(arg) + " is given twice"};
            }
            options.*option.value = std::string(inline_value ? *inline_value : argv[++i]);
        }
        for (const auto& flag : flags) {
            if (arg != flag.name) continue;
            known = true;
            if (inline_value) throw Stop{kBadInput, std::string(arg) + " takes no value"};
            options.*flag.flag = true;
        }
        if (!known) {
            throw Stop{kBadInput,
                       "unknown option '" + std::string(argv[i]) + "' (see mirevo-page --help)"};
        }
    }
    return options;
}

// --- the answers ---

void fill_answers(WizardRecord& record, const cli::AnswerLines& lines) {
    constexpr std::size_t kKept = kAnswerLimit - 1;
    for (std::size_t i = 0; i < lines.answers.size(); ++i) {
        std::string_view line = lines.answers[i];
        // The record holds NUL-terminated texts: a NUL byte would end the answer unseen.
        const std::size_t nul = line.find('\0');
        line = line.substr(0, nul);
        const auto fitted = encoding::to_sjis_within(line, kKept);
        const std::string answer = "answer " + std::to_string(i + 1);
        const std::size_t size = fitted.sjis.size();
        const std::string cut_to =
            " and was cut to " + std::to_string(size) + (size == 1 ? " byte" : " bytes");
        if (fitted.cut || (lines.longer[i] && nul == std::string_view::npos)) {
            warning_line(answer + " is longer than " + std::to_string(kKept) +
                         " bytes in Shift-JIS" + cut_to);
        } else if (nul != std::string_view::npos) {
            warning_line(answer + " holds a NUL byte" + cut_to);
        }
        record.answers[i + 1].assign(fitted.sjis, kAnswerLimit);
    }
    if (lines.text_after) {
        warning_line("the answers file has " + std::to_string(lines.line_count) +
                     " lines; lines after the 100th are ignored");
    }
}

// What goes to standard output (above all the page's path) is the result: a
// part that did not arrive is a failure.
void check_output(const std::string& what) {
    errno = 0;
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        throw Stop{kWriteFailed, what + " could not be printed: " +
                                     (errno != 0 ? std::strerror(errno) : "write error")};
    }
}

// --- the commands ---

const writer::Design* find_design_utf8(std::string_view name, int& index) {
    const auto& all = writer::designs();
    for (index = 0; index < writer::kDesignCount; ++index) {
        if (all[index].name == name) return &all[index];
    }
    return nullptr;
}

// Why the set file could not be read: `file` could not be opened or read, or
// no folder held it and the result says where it was looked for.
std::string set_failure(const fs::path& file, const questions::ReadResult& read) {
    if (!read.searched.empty()) {
        std::string text = "cannot find the set file; looked for it as:";
        for (const fs::path& tried : read.searched) text += "\n  " + tried.string();
        return text;
    }
    return std::string(read.status == questions::ReadStatus::cannot_open ? "cannot open"
                                                                         : "cannot read") +
           " the set file " + file.string() + (read.reason.empty() ? "" : ": " + read.reason);
}

writer::PageEncoding page_encoding(const std::optional<std::string>& given) {
    if (!given) return writer::PageEncoding::shift_jis;
    std::string name = *given;
    for (char& c : name) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    if (name == "shift_jis") return writer::PageEncoding::shift_jis;
    if (name == "utf-8") return writer::PageEncoding::utf8;
    throw Stop{kBadInput,
               "unknown encoding '" + *given + "'; use shift_jis (the default) or utf-8"};
}

int write_command(const Options& options) {
    for (const auto& [given, name] : {std::pair{&options.set, "--set"},
                                      {&options.design, "--design"},
                                      {&options.answers, "--answers"},
                                      {&options.output, "--output"}}) {
        if (!*given)
            throw Stop{kBadInput, std::string("missing ") + name + " (see mirevo-page --help)"};
    }
    WizardRecord record;
    record.set_name = encoding::to_sjis(*options.set);
    if (!questions::is_title(record.set_name)) {
        throw Stop{kBadInput, "unknown set title '" + *options.set +
                                  "'; mirevo-page --list shows the valid titles"};
    }
    int design_index = 0;
    if (!find_design_utf8(*options.design, design_index)) {
        throw Stop{kBadInput, "unknown design '" + *options.design +
                                  "'; mirevo-page --list shows the valid designs"};
    }
    record.design.assign(writer::design_name_sjis(design_index), kDesignLimit);
    const writer::PageEncoding output_encoding = page_encoding(options.encoding);

    const questions::ReadResult read =
        options.q_mat ? questions::read_set(record, *options.q_mat) : questions::read_set(record);
    if (read.status != questions::ReadStatus::ok) {
        const fs::path file =
            options.q_mat ? questions::set_file_path(record.set_name, *options.q_mat)
                          : questions::find_set_file(record.set_name, places::set_folders());
        throw Stop{kBadInput, set_failure(file, read)};
    }
    const cli::AnswersRead answers = cli::read_answers(*options.answers);
    if (!answers.error.empty()) throw Stop{kBadInput, answers.error};
    fill_answers(record, answers.lines);

    const writer::WriteOutcome outcome = writer::write_file_atomically(
        writer::page_path(*options.output),
        writer::encode_page(writer::render_page(record), output_encoding));
    switch (outcome.status) {
        case writer::WriteStatus::written:
            std::cout << outcome.path.string() << '\n';
            check_output(outcome.path.string() + " is written, but its path");
            return kSuccess;
        case writer::WriteStatus::cannot_create:
            throw Stop{kWriteFailed,
                       "cannot create " + outcome.path.string() + ": " + outcome.reason};
        case writer::WriteStatus::write_failed:
            break;
    }
    throw Stop{kWriteFailed, "writing " + outcome.path.string() + " failed: " + outcome.reason +
                                 "; an earlier file of that name is unchanged"};
}

// A question list holds at most about 300 kB (a set file is at most about
// 100 kB in Shift-JIS); the limit bounds the time spent on an endless input.
constexpr std::size_t kListInputLimit = std::size_t{1} << 20;  // 1 MiB

std::string read_list(const std::string& name) {
    const bool standard_input = name == "-";
    const std::string source =
        standard_input ? "the question list from standard input" : "the question list " + name;
    const int fd = standard_input ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Stop{kBadInput, "cannot read " + source + ": " + std::strerror(errno)};
    std::string list;
    const int error =
        cli::read_bounded(fd, kListInputLimit, [&list](std::string_view piece) { list += piece; });
    if (!standard_input) ::close(fd);
    if (error == cli::kTooLarge) {
        throw Stop{kBadInput, source + " is too large: more than 1 MiB (" +
                                  std::to_string(kListInputLimit) + " bytes)"};
    }
    if (error != 0) throw Stop{kBadInput, "cannot read " + source + ": " + std::strerror(error)};
    return list;
}

int import_command(const Options& options) {
    if (!options.set) {
        throw Stop{kBadInput, "--import needs --set TITLE, the set the list is for"};
    }
    const std::string title = encoding::to_sjis(*options.set);
    if (!questions::is_title(title)) {
        throw Stop{kBadInput, "unknown set title '" + *options.set +
                                  "'; mirevo-page --list shows the valid titles"};
    }
    const questions::ImportedSet set = questions::import_set(read_list(*options.import));
    if (!set.error.empty()) {
        throw Stop{kBadInput, "cannot import " +
                                  (*options.import == "-" ? "standard input" : *options.import) +
                                  ": " + set.error};
    }
    const questions::UserSetFolder user = questions::user_set_folder();
    if (user.folder.empty()) throw Stop{kBadInput, user.error};
    // The name the set lookup reads, an old archive's Shift-JIS name included.
    const fs::path target = questions::set_file_path(title, user.folder);
    std::error_code error;
    if (!options.force && fs::exists(fs::symlink_status(target, error))) {
        throw Stop{kBadInput, target.string() + " exists; --force replaces it"};
    }
    fs::create_directories(user.folder, error);
    if (error) {
        throw Stop{kWriteFailed,
                   "cannot create the folder " + user.folder.string() + ": " + error.message()};
    }
    const writer::WriteOutcome outcome = writer::write_file_atomically(target, set.file);
    switch (outcome.status) {
        case writer::WriteStatus::written:
            break;
        case writer::WriteStatus::cannot_create:
            throw Stop{kWriteFailed, "cannot create " + target.string() + ": " + outcome.reason};
        case writer::WriteStatus::write_failed:
            throw Stop{kWriteFailed, "writing " + target.string() + " failed: " + outcome.reason +
                                         "; an earlier file of that name is unchanged"};
    }
    // q_mat of the current folder is searched first and may hide the new set.
    const fs::path found = questions::find_set_file(title, places::set_folders());
    if (found != target) {
        warning_line("the set lookup reads " + fs::absolute(found, error).string() +
                     " first, which holds a set of the same title");
    }
    std::cout << target.string() << '\n';
    check_output(target.string() + " is written, but its path");
    return kSuccess;
}

int list_command() {
    std::cout << "Question sets (--set), by genre, with the folder of each set's file:\n";
    const std::vector<fs::path> folders = places::set_folders();
    for (const questions::Genre& genre : questions::genres()) {
        std::cout << "  " << encoding::to_utf8(genre.name) << '\n';
        for (const std::string& title : genre.titles) {
            const fs::path file = questions::find_set_file(title, folders);
            std::cout << "    " << encoding::to_utf8(title) << "  ("
                      << (file.empty() ? std::string("no file")
                                       : fs::absolute(file.parent_path()).string())
                      << ")\n";
        }
    }
    std::cout << "Designs (--design):\n";
    for (const writer::Design& design : writer::designs()) std::cout << "  " << design.name << '\n';
    return kSuccess;
}

int previews_command(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        throw Stop{kWriteFailed,
                   "cannot create the folder " + folder.string() + ": " + error.message()};
    }
    WizardRecord record = cli::preview_sample();
    for (int i = 0; i < writer::kDesignCount; ++i) {
        record.design.assign(writer::design_name_sjis(i), kDesignLimit);
        const fs::path file = folder / writer::designs()[i].preview_file;
        const writer::WriteOutcome outcome =
            writer::write_file_atomically(file, writer::render_page(record));
        if (outcome.status != writer::WriteStatus::written) {
            throw Stop{kWriteFailed, "cannot write " + file.string() + ": " + outcome.reason};
        }
    }
    std::cout << folder.string() << '\n';
    return kSuccess;
}

int run(int argc, char** argv) {
    const Options options = parse_options(argc, argv);
    if (options.help) {
        std::cout << kHelp;
        return kSuccess;
    }
    if (options.version) {
        std::cout << kProgram << ' ' << MIREVO_VERSION << '\n';
        return kSuccess;
    }
    const bool importing = options.import.has_value();
    if (importing) {
        for (const auto& [given, name] : {std::pair{&options.design, "--design"},
                                          {&options.answers, "--answers"},
                                          {&options.output, "--output"},
                                          {&options.q_mat, "--q-mat"},
                                          {&options.encoding, "--encoding"}}) {
            if (*given) throw Stop{kBadInput, std::string(name) + " does not go with --import"};
        }
    } else if (options.force) {
        throw Stop{kBadInput, "--force goes with --import only"};
    }
    const bool writing = !importing && (options.set || options.design || options.answers ||
                                        options.output || options.q_mat || options.encoding);
    if (int(options.list) + int(options.previews.has_value()) + int(importing) + int(writing) > 1) {
        throw Stop{kBadInput, "--list, --previews, --import and writing a page go one at a time"};
    }
    if (options.list) return list_command();
    if (options.previews) return previews_command(*options.previews);
    if (importing) return import_command(options);
    if (!writing) throw Stop{kBadInput, "nothing to do (see mirevo-page --help)"};
    return write_command(options);
}

// A closed standard stream would be reused by the next file opened (the set
// file, the page's temporary file) and read or written by mistake. Holding it
// with /dev/null opened the other way keeps the number taken and every use of
// it failing with EBADF, as on a closed stream.
void hold_closed_standard_streams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) ::close(held);
    }
}

}  // namespace

int main(int argc, char** argv) {
    hold_closed_standard_streams();
    // A file-size limit must end in a reported failure that removes the
    // temporary file, not in a signal that kills the process half way; an
    // interrupt or termination removes it too.
    std::signal(SIGXFSZ, SIG_IGN);
    files::install_cleanup_on_signals();
    try {
        const int code = run(argc, argv);
        check_output("the output");
        return code;
    } catch (const Stop& stop) {
        error_line(stop.message);
        return stop.code;
    } catch (const std::bad_alloc&) {
        error_line("out of memory");
        return kOutOfMemory;
    } catch (const std::exception& fault) {
        error_line(fault.what());
        return kWriteFailed;
    }
}
