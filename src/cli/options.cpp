/*
 * Holds the table of every option, turns the argument list into Options and then picks the one
 * command they ask for. parse_options must run first: it matches each argument whole against the
 * table and fills the field its row points to. choose_command then reads the same table twice.
 * First it ORs the `selects` bits of the options given and takes the command with that bit, or the
 * fallback when the bits are zero. Then it refuses any given option whose `goes_with` bits miss
 * that command.
 */
#include "cli/options.h"

#include <bit>

#include "cli/command_support.h"

namespace mirevo::cli {

namespace {

// Builds a row for an option that takes a value. `flag` is left null, so is_option holds through
// `value`. The designated initializers must follow OptionSpec's declared member order.
constexpr OptionSpec valued(std::string_view name, std::string_view value_name,
                            std::optional<std::string> Options::*field, unsigned goes_with,
                            unsigned selects, std::string_view help = {}) {
    return {.name = name,
            .value = field,
            .goes_with = goes_with,
            .selects = selects,
            .value_name = value_name,
            .help = help};
}

// Builds a row for a flag. `value_name` stays empty because nothing follows the flag's name.
constexpr OptionSpec flag(std::string_view name, bool Options::*field, unsigned goes_with,
                          unsigned selects, std::string_view help = {}) {
    return {.name = name,
            .flag = field,
            .goes_with = goes_with,
            .selects = selects,
            .value_name = {},
            .help = help};
}

// A second paragraph of help for `name`, where it means more with another command.
constexpr OptionSpec note(std::string_view name, std::string_view help) {
    // A note row has neither member pointer, so is_option is false. find_option and given pass it
    // over, and only the help reads it.
    return {.name = name, .value_name = {}, .help = help};
}

// The help's lines of each option are broken by hand, as they read best.
// clang-format off
constexpr OptionSpec kOptions[] = {
    valued("--set", "TITLE", &Options::set, kWrite | kShare | kImport, 0,
        "the question set, by its title as the catalogue lists it\n"
        "(for example 大学生に100の質問). Its file TITLE.txt is read\n"
        "from the first set folder that holds it: q_mat in the\n"
        "current folder, then $XDG_DATA_HOME/mirevo/q_mat, then\n"
        "mirevo/q_mat in each folder of $XDG_DATA_DIRS, then\n"
        "the sample sets installed with this program."),
    valued("--q-mat", "DIR", &Options::q_mat, kWrite | kShare, 0,
        "read the set file from DIR only."),
    valued("--design", "DESIGN", &Options::design, kWrite | kShare, 0,
        "one of the twelve designs, written as listed (for example\n"
        "テンプレ2(緑版))."),
    valued("--answers", "FILE", &Options::answers, kWrite | kShare, 0,
        "UTF-8 text of at most 1 MiB; line i is the answer to question\n"
        "i; <br> is a line break within it. Missing lines are empty\n"
        "answers, lines after the 100th are ignored, and \"-\" reads\n"
        "standard input. Characters that Shift-JIS cannot hold become\n"
        "character references; an answer longer than 999 bytes in\n"
        "Shift-JIS is cut at a character boundary, and one with a NUL\n"
        "byte is cut there, with a warning."),
    valued("--output", "NAME", &Options::output, kWrite | kShare, 0,
        "the page is written as NAME.html, relative to the current\n"
        "folder. An earlier file of that name is replaced only once\n"
        "the new page is complete."),
    valued("--encoding", "ENC", &Options::encoding, kWrite, 0,
        "shift_jis (the default): the page as the wizard writes it,\n"
        "Shift-JIS without a character-set declaration. utf-8: the\n"
        "same page in UTF-8 with <META charset=\"UTF-8\"> in its head,\n"
        "for a host that serves every page as UTF-8 (where the\n"
        "Shift-JIS page shows as mojibake)."),
    valued("--edition", "ED", &Options::edition, kWrite, 0,
        "classic (the default): the page as the wizard has always\n"
        "written it. modern: the same answers and design for today's\n"
        "web: UTF-8, readable on a phone, a dark version, answers\n"
        "kept to harmless tags, and the answers embedded so that the\n"
        "page can be read again. --encoding goes with classic only\n"
        "(utf-8 is accepted: the modern page is UTF-8)."),
    flag("--noindex", &Options::noindex, kWrite, 0,
        "with --edition modern: asks search engines to leave the\n"
        "page out (<meta name=\"robots\" content=\"noindex, nofollow,\n"
        "noarchive\">)."),
    valued("--name", "NAME", &Options::name, kWrite, 0,
        "with --edition modern: the page's owner, named in its title\n"
        "(\"NAMEの\" before the set's title) and under it; at most 40\n"
        "characters."),
    valued("--bio", "TEXT", &Options::bio, kWrite, 0,
        "with --edition modern: one line about the owner under the\n"
        "name; at most 120 characters."),
    valued("--url", "ADDRESS", &Options::url, kWrite, 0,
        "with --edition modern: the http or https address the page\n"
        "will have, for its canonical link, og:url and og:image (the\n"
        "card NAME-card.png beside the page)."),
    flag("--skip-empty", &Options::skip_empty, kWrite, 0,
        "with --edition modern: questions without an answer are\n"
        "left out of the page (otherwise each shows 「（未回答）」)."),
    valued("--read", "PAGE", &Options::read, kRead, kRead,
        "prints the answers of a page this program wrote, in the\n"
        "--answers format (line breaks as <br>), and on standard\n"
        "error the set, design and edition it found. A page is read\n"
        "only when writing its answers again gives back the page\n"
        "itself, so nothing is guessed. \"-\" reads standard input."),
    valued("--from", "PAGE", &Options::from, kWrite | kShare, 0,
        "writes a page this program wrote again, in place of --set\n"
        "and --answers: in its own design, edition and encoding, or\n"
        "in those given (a modern page turned classic is Shift-JIS\n"
        "unless --encoding says otherwise). The questions are the\n"
        "page's own, so its set need not be installed."),
    valued("--format", "FMT", &Options::format, kShare, kShare,
        "instead of a page, the answers as text to paste into a post,\n"
        "in UTF-8: text (the title, then \"Q001. question\" and\n"
        "\"A. answer\" for each, tags dropped to their text) or\n"
        "markdown (the title as a level-two heading, each question\n"
        "a level-three heading, bold, italics and links kept,\n"
        "anything else Markdown reads as markup escaped). Written\n"
        "to standard output, or with --output NAME to NAME.txt or\n"
        "NAME.md. --design is not needed."),
    flag("--force", &Options::force, kWrite | kShare | kRead | kImport, 0,
        "with --read or --from: reads a page that was changed by\n"
        "hand after it was written (otherwise refused, naming the\n"
        "first line that differs); the change is not kept."),
    valued("--import", "FILE", &Options::import, kImport, kImport,
        "makes the set TITLE (--set) from a question list in FILE\n"
        "(\"-\": standard input), UTF-8 or Shift-JIS text: line 1 the\n"
        "provider's name, line 2 the address, then the 100 questions.\n"
        "A question without its lead gets 001. to 100.; <br> or \\r\\n\n"
        "in a question is a line break. The set file TITLE.txt goes\n"
        "into $XDG_DATA_HOME/mirevo/q_mat (~/.local/share/mirevo/q_mat),\n"
        "where the wizard finds it, and its path is printed. A list\n"
        "the set reader would cut or misread is refused, naming the\n"
        "line, and nothing is written."),
    note("--force",
         "with --import: replaces the set file if it exists."),
    flag("--list", &Options::list, kList, kList,
        "lists the genres with their set titles, each with the folder\n"
        "its file comes from, then the designs."),
    valued("--previews", "DIR", &Options::previews, kPreviews, kPreviews,
        "writes the twelve preview pages 1-1.htm to 4-3.htm into DIR."),
    flag("--help", &Options::help, 0, 0),
    flag("-h", &Options::help, 0, 0),
    flag("--version", &Options::version, 0, 0),
};
// clang-format on

bool given(const Options& options, const OptionSpec& option) {
    // Without this test a note row would dereference a null member pointer.
    if (!option.is_option()) return false;
    // A value option counts as given once its optional holds a string, even an empty one from
    // "--set=". A flag counts once it is true.
    return option.value ? (options.*option.value).has_value() : options.*option.flag;
}

// Returns the first row whose name matches exactly and that is a real option. The is_option test
// keeps a help-only row, such as the second "--force", from ever being returned.
const OptionSpec* find_option(std::string_view name) {
    for (const OptionSpec& option : kOptions) {
        if (option.name == name && option.is_option()) return &option;
    }
    // Null for any name not in the table, including a shortened one such as "--ver", since names
    // are compared whole.
    return nullptr;
}

}  // namespace

// The whole array, note rows and --help, -h and --version included. It is static, so the span
// stays valid for the life of the program.
std::span<const OptionSpec> option_table() {
    return kOptions;
}

Options parse_options(std::span<const std::string> args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inline_value;
        // Only an argument starting with "--" is split, at its first '=': "--set=a=b" gives the
        // name "--set" and the value "a=b". A "-h=x" is not split and so is an unknown option.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inline_value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const OptionSpec* option = find_option(arg);
        if (!option) {
            // The message quotes the argument as typed, with any "=value" still on it, not the
            // trimmed name.
            throw Stop{kBadInput, "unknown option '" + args[i] + "' (see mirevo-page --help)"};
        }
        if (option->flag) {
            // "--list=yes" is refused. A flag given twice is simply set true again, with no error.
            if (inline_value) throw Stop{kBadInput, std::string(arg) + " takes no value"};
            options.*option->flag = true;
            continue;
        }
        // A value not given inline is taken from the next argument, whatever it is. "--set --list"
        // makes the set's title "--list". Only a missing last argument stops here.
        if (!inline_value && i + 1 >= args.size()) {
            throw Stop{kBadInput, std::string(arg) + " needs a value (see mirevo-page --help)"};
        }
        // Refuses the second occurrence whether either one used the "=" form or the separate form.
        if (options.*option->value) throw Stop{kBadInput, std::string(arg) + " is given twice"};
        // The pre-increment consumes the value argument, so the loop does not read it again as an
        // option.
        options.*option->value = std::string(inline_value ? *inline_value : args[++i]);
    }
    return options;
}

const CommandSpec& choose_command(const Options& options, std::span<const CommandSpec> commands) {
    // Finds the command whose bit equals `bit` exactly, or null when `commands` has none.
    const auto command_of = [commands](unsigned bit) -> const CommandSpec* {
        for (const CommandSpec& command : commands) {
            if (command.command == bit) return &command;
        }
        return nullptr;
    };
    // `selectable` collects every bit some row selects. In this table no row selects kWrite, which
    // is what makes writing a page the fallback.
    unsigned selected = 0, selectable = 0;
    bool any = false;
    for (const OptionSpec& option : kOptions) {
        selectable |= option.selects;
        // Any given option, even one that selects nothing such as --set, makes `any` true.
        if (!given(options, option)) continue;
        any = true;
        selected |= option.selects;
    }
    if (!any) throw Stop{kBadInput, "nothing to do (see mirevo-page --help)"};
    // More than one bit means several commands: "--read p --list" gives kRead|kList, two bits.
    if (std::popcount(selected) > 1) {
        std::string all;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            // Joins the labels as "A, B and C": no separator before the first, " and " before the
            // last, ", " otherwise.
            all += (i == 0 ? "" : i + 1 == commands.size() ? " and " : ", ");
            all += commands[i].label;
        }
        throw Stop{kBadInput, all + " go one at a time"};
    }
    // With exactly one bit, that bit's command. With none, the loop below keeps the first command
    // whose bit no row selects, because `chosen` is only set while still null.
    const CommandSpec* chosen = selected ? command_of(selected) : nullptr;
    for (const CommandSpec& command : commands) {
        if (!chosen && !(command.command & selectable)) chosen = &command;
    }
    for (const OptionSpec& option : kOptions) {
        // Passes over options not given, and those whose `goes_with` shares a bit with the chosen
        // command.
        if (!given(options, option) || (option.goes_with & chosen->command)) continue;
        // An option of one command that has its own option is best named with it.
        const CommandSpec* own =
            std::popcount(option.goes_with) == 1 && (option.goes_with & selectable)
                ? command_of(option.goes_with)
                : nullptr;
        // For example, "--format text --encoding utf-8" chooses the sharing command. --encoding
        // goes with kWrite only, and no row selects kWrite, so `own` is null and the message reads
        // "--encoding does not go with" followed by that command's label.
        throw Stop{kBadInput, std::string(option.name) +
                                  (own ? " goes with " + std::string(own->label) + " only"
                                       : " does not go with " + std::string(chosen->label))};
    }
    // Returns the chosen command.
    return *chosen;
}

}  // namespace mirevo::cli
