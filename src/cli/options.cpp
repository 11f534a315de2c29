#include "cli/options.h"

#include <bit>

#include "cli/command_support.h"

namespace mirevo::cli {

namespace {

constexpr OptionSpec valued(std::string_view name, std::optional<std::string> Options::*field,
                            unsigned goes_with, unsigned selects = 0) {
    return {.name = name, .value = field, .goes_with = goes_with, .selects = selects};
}

constexpr OptionSpec flag(std::string_view name, bool Options::*field, unsigned goes_with,
                          unsigned selects = 0) {
    return {.name = name, .flag = field, .goes_with = goes_with, .selects = selects};
}

// clang-format off
constexpr OptionSpec kOptions[] = {
    //     name          field               goes with          selects
    valued("--set",      &Options::set,      kWrite | kImport),
    valued("--design",   &Options::design,   kWrite),
    valued("--answers",  &Options::answers,  kWrite),
    valued("--output",   &Options::output,   kWrite),
    valued("--q-mat",    &Options::q_mat,    kWrite),
    valued("--encoding", &Options::encoding, kWrite),
    valued("--edition",  &Options::edition,  kWrite),
    flag("--noindex",    &Options::noindex,  kWrite),
    valued("--import",   &Options::import,   kImport,           kImport),
    valued("--from",     &Options::from,     kWrite),
    valued("--format",   &Options::format,   kWrite),
    valued("--read",     &Options::read,     kRead,             kRead),
    flag("--force",      &Options::force,    kImport | kRead | kWrite),
    flag("--list",       &Options::list,     kList,             kList),
    valued("--previews", &Options::previews, kPreviews,         kPreviews),
    flag("--help",       &Options::help,     0),
    flag("-h",           &Options::help,     0),
    flag("--version",    &Options::version,  0),
};
// clang-format on

bool given(const Options& options, const OptionSpec& option) {
    return option.value ? (options.*option.value).has_value() : options.*option.flag;
}

const OptionSpec* find_option(std::string_view name) {
    for (const OptionSpec& option : kOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

}  // namespace

Options parse_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::optional<std::string_view> inline_value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inline_value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const OptionSpec* option = find_option(arg);
        if (!option) {
            throw Stop{kBadInput,
                       "unknown option '" + std::string(argv[i]) + "' (see mirevo-page --help)"};
        }
        if (option->flag) {
            if (inline_value) throw Stop{kBadInput, std::string(arg) + " takes no value"};
            options.*option->flag = true;
            continue;
        }
        if (!inline_value && i + 1 >= argc) {
            throw Stop{kBadInput, std::string(arg) + " needs a value (see mirevo-page --help)"};
        }
        if (options.*option->value) throw Stop{kBadInput, std::string(arg) + " is given twice"};
        options.*option->value = std::string(inline_value ? *inline_value : argv[++i]);
    }
    return options;
}

const CommandSpec& choose_command(const Options& options, std::span<const CommandSpec> commands) {
    const auto command_of = [commands](unsigned bit) -> const CommandSpec* {
        for (const CommandSpec& command : commands) {
            if (command.command == bit) return &command;
        }
        return nullptr;
    };
    unsigned selected = 0, selectable = 0;
    bool any = false;
    for (const OptionSpec& option : kOptions) {
        selectable |= option.selects;
        if (!given(options, option)) continue;
        any = true;
        selected |= option.selects;
    }
    if (!any) throw Stop{kBadInput, "nothing to do (see mirevo-page --help)"};
    if (std::popcount(selected) > 1) {
        std::string all;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            all += (i == 0 ? "" : i + 1 == commands.size() ? " and " : ", ");
            all += commands[i].label;
        }
        throw Stop{kBadInput, all + " go one at a time"};
    }
    const CommandSpec* chosen = selected ? command_of(selected) : nullptr;
    for (const CommandSpec& command : commands) {
        if (!chosen && !(command.command & selectable)) chosen = &command;
    }
    for (const OptionSpec& option : kOptions) {
        if (!given(options, option) || (option.goes_with & chosen->command)) continue;
        // An option of one command that has its own option is best named with it.
        const CommandSpec* own =
            std::popcount(option.goes_with) == 1 && (option.goes_with & selectable)
                ? command_of(option.goes_with)
                : nullptr;
        throw Stop{kBadInput, std::string(option.name) +
                                  (own ? " goes with " + std::string(own->label) + " only"
                                       : " does not go with " + std::string(chosen->label))};
    }
    return *chosen;
}

}  // namespace mirevo::cli
