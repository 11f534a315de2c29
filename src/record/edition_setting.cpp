#include "record/edition_setting.h"

#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "files/input.h"
#include "files/temp_file.h"
#include "places/places.h"
#include "record/edition.h"

namespace mirevo::edition_setting {

namespace {

// Ours is a few dozen bytes; anything much larger is not ours.
constexpr std::size_t kMaxBytes = 4096;

constexpr std::string_view kSection = "[page]";

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The file's bytes; empty when it is missing, not a regular file (a FIFO put
// in its place must not make the reading wait) or too large.
std::string contents() {
    files::InputResult bytes =
        files::read_input(file().native(), kMaxBytes, files::Accept::regular_files);
    return bytes ? std::move(*bytes) : std::string();
}

}  // namespace

std::filesystem::path file() {
    return places::config_folder() / "settings.ini";
}

Choice read() {
    const std::string bytes = contents();
    Choice choice;
    bool noindex = false;
    bool in_section = false;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = trimmed(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.starts_with('[')) {
            in_section = line == kSection;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!in_section || equals == std::string_view::npos) continue;
        const std::string_view key = trimmed(line.substr(0, equals));
        const std::string_view value = trimmed(line.substr(equals + 1));
        if (key == "edition") choice.edition = edition_named(value).value_or(Edition::classic);
        if (key == "noindex") noindex = value == "true";
    }
    choice.noindex = choice.edition == Edition::modern && noindex;
    return choice;
}

bool write(const Choice& choice) {
    std::error_code error;
    std::filesystem::create_directories(places::config_folder(), error);
    if (error) return false;
    const bool noindex = choice.edition == Edition::modern && choice.noindex;
    const std::string text = std::string(kSection) +
                             "\nedition=" + std::string(edition_name(choice.edition)) +
                             "\nnoindex=" + (noindex ? "true" : "false") + "\n";
    const std::string target = file().string();
    files::TempFile temp(target + ".XXXXXX");
    // Not flushed to disk: a setting lost in a power cut reads as the classic
    // page, and a slow disk must not hold up the pass.
    return temp.creation() && temp.write_all(text) && temp.rename_to(target);
}

}  // namespace mirevo::edition_setting
