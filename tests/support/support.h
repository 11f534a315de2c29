#pragma once

// Helpers shared by the core, command-line and screen tests: Shift-JIS
// literals, whole-file reads and writes, a scratch folder that cleans up after
// itself and a file-size limit that makes writes fail as a full disk would.

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace mirevo::test {

// A UTF-8 literal as Shift-JIS (CP932) bytes.
std::string sjis(std::string_view utf8);

// The whole file, as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

// Creates or replaces the file with exactly `bytes`; throws std::runtime_error
// when that fails, so that a test never goes on with a fixture missing.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// How many times `part` stands in `text`, counting from left to right without
// overlaps. An empty `part` counts 0.
std::size_t count(std::string_view text, std::string_view part);

// The names of the entries of `folder`, not of the folders below it.
std::set<std::string> names_in(const std::filesystem::path& folder);

// A fresh, empty folder under the system's temporary folder, removed with all
// it holds when the object goes. With `make_current` it is the process's current
// folder for as long as it lives, and the earlier current folder comes back after.
class ScratchFolder final {
public:
    explicit ScratchFolder(bool make_current = false);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;  // empty unless made current
};

// Sets an environment variable for as long as the object lives; the earlier
// value, or its absence, comes back after.
class EnvironmentVariable final {
public:
    EnvironmentVariable(const char* name, const std::string& value);
    ~EnvironmentVariable();
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Holds the soft file-size limit at `bytes` with SIGXFSZ ignored, so that a
// write beyond it fails with EFBIG as on a full disk; both come back after.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(std::uintmax_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    struct sigaction previous_action_ {};
};

}  // namespace mirevo::test
