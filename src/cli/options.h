#pragma once

// mirevo-page's options, in one table: each option's name, whether it takes a
// value, the field it fills, the commands it goes with and its lines in the
// help. A name is matched whole, never abbreviated, so that a mistyped option
// is refused rather than taken for another.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mirevo::cli {

struct Console;

// The commands, one bit each, so that an option can name all it goes with.
enum Command : unsigned {
    kWrite = 1u << 0,
    kImport = 1u << 1,
    kList = 1u << 2,
    kPreviews = 1u << 3,
    kRead = 1u << 4,
    kShare = 1u << 5,
};

// What the command line gave; an option not given is empty or false.
struct Options {
    std::optional<std::string> set, design, answers, output, q_mat, encoding, edition, import,
        previews, read, from, format, name, bio, url;
    bool list = false, force = false, noindex = false, skip_empty = false, help = false,
         version = false;
};

// One option: `value` for one that takes a value ("--name VALUE" or
// "--name=VALUE"), `flag` for one that does not. A row with neither only adds
// a paragraph to the help, for an option that means more with one command.
struct OptionSpec {
    std::string_view name;
    std::optional<std::string> Options::*value = nullptr;
    bool Options::*flag = nullptr;
    unsigned goes_with = 0;       // Command bits; 0 for --help and --version, which act before any
    unsigned selects = 0;         // the command that giving the option chooses, or 0
    std::string_view value_name;  // how the help names the value: "--set TITLE"
    std::string_view help;        // its lines in the help as they are broken there; empty: none

    bool is_option() const { return value || flag; }
};

// The table, in the order the help lists it.
std::span<const OptionSpec> option_table();

// Reads the arguments after the program's name. Stops (exit 2) on an unknown
// option, a missing value, a value given twice, or a value given to a flag.
Options parse_options(std::span<const std::string> args);

struct CommandSpec {
    Command command;
    std::string_view label;  // how messages name it: its option, or what it does
    int (*run)(const Options&, Console&);
    // Its forms in the help's usage, each after the program's name; a line
    // break in one goes on under it.
    std::array<std::string_view, 2> usage;
};

// The command the options ask for: the one an option selects, otherwise the
// one no option selects (writing a page). Stops (exit 2) when nothing is
// asked, when several commands are, or when an option does not go with the
// chosen command.
const CommandSpec& choose_command(const Options& options, std::span<const CommandSpec> commands);

}  // namespace mirevo::cli
