/*
 * Works out the program's folders from the XDG environment variables, falling back to paths under
 * the home folder. base_folder accepts a variable only when it holds a non-empty absolute path.
 * Search lists are built in priority order, and add_once drops any entry that is already listed.
 * installed_data_dir resolves a relative build-time data path against the running executable's
 * folder.
 */
#include "places/places.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>

namespace mirevo::places {

namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "mirevo";

// An XDG variable's one folder, or `fallback` when it names no absolute one.
fs::path base_folder(const char* variable, const fs::path& fallback) {
    const char* value = std::getenv(variable);
    // An unset, empty or relative value takes the fallback.
    if (value && *value) {
        const fs::path folder(value);
        if (folder.is_absolute()) return folder;
    }
    return fallback;
}

// The absolute entries of a colon-separated list.
std::vector<fs::path> absolute_entries(std::string_view list) {
    std::vector<fs::path> folders;
    // Empty and relative entries are skipped: "/a::b:/c" gives /a and /c, and a trailing colon
    // adds nothing.
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const fs::path folder(list.substr(0, colon));
        if (folder.is_absolute()) folders.push_back(folder);
        list.remove_prefix(colon == std::string_view::npos ? list.size() : colon + 1);
    }
    return folders;
}

void add_once(std::vector<fs::path>& folders, const fs::path& folder) {
    // Paths are compared as written, without resolving links.
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
    }
}

}  // namespace

fs::path home() {
    // HOME counts only when it begins with "/"; after that comes the password entry, then "/".
    if (const char* value = std::getenv("HOME"); value && *value == '/') return value;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return "/";
}

fs::path data_home() {
    return base_folder("XDG_DATA_HOME", home() / ".local/share");
}

std::vector<fs::path> data_dirs() {
    const char* value = std::getenv("XDG_DATA_DIRS");
    // An unset variable is read as an empty list.
    std::vector<fs::path> folders = absolute_entries(value ? value : "");
    // The defaults apply only when no absolute entry remains.
    if (folders.empty()) folders = {"/usr/local/share", "/usr/share"};
    return folders;
}

fs::path state_home() {
    return base_folder("XDG_STATE_HOME", home() / ".local/state");
}

fs::path config_home() {
    return base_folder("XDG_CONFIG_HOME", home() / ".config");
}

fs::path runtime_dir() {
    // TMPDIR, then /tmp, stands in only when XDG_RUNTIME_DIR is unusable, and TMPDIR must also be
    // absolute.
    return base_folder("XDG_RUNTIME_DIR", base_folder("TMPDIR", "/tmp"));
}

std::vector<fs::path> set_folders() {
    // These two always lead, unchanged; add_once keeps later folders from repeating them.
    std::vector<fs::path> folders{"q_mat", user_set_folder()};
    for (const fs::path& data : data_dirs()) add_once(folders, data / kProgram / "q_mat");
    if (const fs::path installed = installed_data_dir(); !installed.empty()) {
        add_once(folders, installed / kProgram / "q_mat");
    }
    return folders;
}

fs::path user_set_folder() {
    return data_home() / kProgram / "q_mat";
}

fs::path draft_folder() {
    return state_home() / kProgram;
}

fs::path config_folder() {
    return config_home() / kProgram;
}

fs::path preview_base() {
    return runtime_dir();
}

std::vector<fs::path> program_data_folders(const fs::path& program_folder, std::string_view name) {
    // The folder beside the program comes first as given, even when relative.
    std::vector<fs::path> folders{program_folder / name};
    add_once(folders, data_home() / kProgram / name);
    for (const fs::path& data : data_dirs()) add_once(folders, data / kProgram / name);
    if (const fs::path installed = installed_data_dir(); !installed.empty()) {
        add_once(folders, installed / kProgram / name);
    }
    return folders;
}

fs::path installed_data_dir() {
#ifdef MIREVO_DATA_DIR
    const fs::path data(MIREVO_DATA_DIR);
    if (data.is_absolute()) return data;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) return {};
    // An executable at /opt/x/bin/mirevo with a data path of "../share" gives /opt/x/share.
    return (program.parent_path() / data).lexically_normal();
#else
    return {};
#endif
}

}  // namespace mirevo::places
