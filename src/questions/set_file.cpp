#include "questions/set_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "files/input.h"
#include "places/places.h"
#include "text/encoding.h"
#include "text/textio.h"

namespace mirevo::questions {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

SetFailure too_large() {
    return SetFailure(fail(SetReason::too_large, EFBIG,
                           "the set file is larger than any set file (" +
                               std::to_string(kSetFileBudget >> 20) +
                               " MiB read without reaching question 100)"));
}

// Opens a set file for reading. Only a regular file counts: a folder, a pipe or
// a device would fail or block part way instead of at the open. The lookup
// passes over them already; this catches one put in place since.
Result<File, SetReason> open_set_file(const fs::path& path) {
    // A relative "-" is a file here, never standard input.
    auto opened =
        files::open_input(path == "-" ? "./-" : path.native(), files::Accept::regular_files);
    if (!opened) {
        const files::InputFailure& why = opened.error();
        return fail(SetReason::cannot_open, why.sys_errno != 0 ? why.sys_errno : EIO);
    }
    File file(::fdopen(opened->get(), "rb"));
    if (!file) return fail(SetReason::cannot_open, errno);
    opened->release();
    return file;
}

enum class Found { nothing, regular_file, other };

// What is at `path`, links followed; a dangling link or one that cannot be
// looked at is nothing.
Found look_at(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) return Found::nothing;
    return fs::is_regular_file(status) ? Found::regular_file : Found::other;
}

fs::path utf8_file_name(std::string_view set_name, const fs::path& folder) {
    return folder / (encoding::to_utf8(set_name) + ".txt");
}

// The set's file in `folder`, the UTF-8 name first; empty when neither name is
// a regular file. Adds what it passes over to `skipped`.
fs::path file_in(std::string_view set_name, const fs::path& folder,
                 std::vector<fs::path>& skipped) {
    std::vector<fs::path> names{utf8_file_name(set_name, folder)};
    const fs::path raw_name = folder / (std::string(set_name) + ".txt");
    if (raw_name != names.front()) names.push_back(raw_name);  // an ASCII title has one name
    for (fs::path& name : names) {
        switch (look_at(name)) {
            case Found::regular_file:
                return std::move(name);
            case Found::other:
                skipped.push_back(std::move(name));
                break;
            case Found::nothing:
                break;
        }
    }
    return {};
}

// A set's file, found where it was looked for or not.
struct Located {
    fs::path file;  // empty when no folder holds it
    std::vector<fs::path> skipped;
};

// The lookup in `folders`; when no folder holds the file, a cannot_open
// failure saying where it was looked for.
Result<Located, SetReason, SetFailure> locate(std::string_view set_name,
                                              const std::vector<fs::path>& folders) {
    SetLookup lookup = look_up_set(set_name, folders);
    if (!lookup.file.empty()) return Located{std::move(lookup.file), std::move(lookup.skipped)};
    SetFailure failure(fail(SetReason::cannot_open, ENOENT));
    for (const fs::path& folder : folders) {
        std::error_code ignored;
        const fs::path absolute = fs::absolute(folder, ignored);
        failure.searched.push_back(set_file_path(set_name, absolute.empty() ? folder : absolute));
    }
    failure.skipped = std::move(lookup.skipped);
    return failure;
}

// Reads the next line with `limit`, noting the first read error in `error`.
std::optional<std::string> read_line(textio::TextReader& reader, std::size_t limit,
                                     std::optional<SetFailure>& error) {
    std::optional<std::string> line = reader.read_bounded_line(limit);
    if (reader.failed() && !error) {
        const int number = errno;
        error = SetFailure(fail(SetReason::read_error, number != 0 ? number : EIO));
    }
    return line;
}

// The full reading from `reader`, whatever its source. The lines are read
// before the record is touched, so that a refused file leaves it as it was.
ReadResult read_lines(WizardRecord& record, textio::TextReader& reader) {
    std::optional<SetFailure> error;
    std::vector<std::string> lines;
    lines.reserve(2 + kQuestionCount);
    while (lines.size() < 2 + kQuestionCount) {
        const std::size_t limit = lines.size() < 2 ? kProviderLimit : kQuestionLimit;
        std::optional<std::string> line = read_line(reader, limit, error);
        if (!line) break;
        lines.push_back(std::move(*line));
    }
    if (reader.over_budget()) return too_large();

    // Nothing of an earlier set may survive in the fields this file does not reach.
    record.provider_name.clear();
    record.provider_url.clear();
    for (int i = 1; i <= kQuestionCount; ++i) record.questions[i].clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) record.provider_name.assign(lines[i], kProviderLimit);
        if (i == 1) record.provider_url.assign(lines[i], kProviderLimit);
        if (i >= 2) record.questions[i - 1].assign(lines[i], kQuestionLimit);
    }
    if (error) return std::move(*error);
    return SetRead{.questions = lines.size() > 2 ? static_cast<int>(lines.size() - 2) : 0,
                   .skipped = {}};
}

// The head reading from `reader`.
HeadResult read_head(textio::TextReader& reader) {
    std::optional<SetFailure> error;
    std::optional<std::string> name = read_line(reader, kHeadLimit, error);
    std::optional<std::string> url;
    if (name) url = read_line(reader, kHeadLimit, error);
    if (reader.over_budget()) return too_large();
    if (error) return std::move(*error);
    return SetHead{.name = std::move(name).value_or(std::string()),
                   .url = std::move(url).value_or(std::string()),
                   .skipped = {}};
}

ReadResult read_set_at(WizardRecord& record, const fs::path& path) {
    auto file = open_set_file(path);
    if (!file) return file.error();
    textio::TextReader reader(file->get(), kSetFileBudget);
    return read_lines(record, reader);
}

HeadResult read_head_at(const fs::path& path) {
    auto file = open_set_file(path);
    if (!file) return file.error();
    textio::TextReader reader(file->get(), kSetFileBudget);
    return read_head(reader);
}

// `result` with what the lookup passed over on its way to the file.
template <class Read>
Read with_skipped(Read result, std::vector<fs::path> skipped) {
    if (result) {
        result->skipped = std::move(skipped);
        return result;
    }
    SetFailure failure = result.error();
    failure.skipped = std::move(skipped);
    return failure;
}

}  // namespace

std::filesystem::path set_file_path(std::string_view set_name, const fs::path& folder) {
    std::vector<fs::path> skipped;
    fs::path file = file_in(set_name, folder, skipped);
    return file.empty() ? utf8_file_name(set_name, folder) : file;
}

SetLookup look_up_set(std::string_view set_name, const std::vector<fs::path>& folders) {
    SetLookup lookup;
    for (const fs::path& folder : folders) {
        lookup.file = file_in(set_name, folder, lookup.skipped);
        if (!lookup.file.empty()) break;
    }
    return lookup;
}

std::filesystem::path find_set_file(std::string_view set_name,
                                    const std::vector<fs::path>& folders) {
    return look_up_set(set_name, folders).file;
}

std::string reason_text(const SetFailure& failure) {
    // The system's own words; it speaks UTF-8 (or plain ASCII in the C locale).
    return failure.detail.empty() ? std::strerror(failure.sys_errno) : failure.detail;
}

ReadResult read_set(WizardRecord& record) {
    auto found = locate(record.set_name, places::set_folders());
    if (!found) return found.error();
    return with_skipped(read_set_at(record, found->file), std::move(found->skipped));
}

ReadResult read_set(WizardRecord& record, const fs::path& folder) {
    std::vector<fs::path> skipped;
    fs::path file = file_in(record.set_name, folder, skipped);
    // Opening what was passed over gives the system's reason for refusing it.
    return with_skipped(
        read_set_at(record, file.empty() ? utf8_file_name(record.set_name, folder) : file),
        std::move(skipped));
}

ReadResult read_set_bytes(WizardRecord& record, std::string_view bytes) {
    textio::TextReader reader(bytes, kSetFileBudget);
    return read_lines(record, reader);
}

HeadResult read_set_head(std::string_view set_name) {
    auto found = locate(set_name, places::set_folders());
    if (!found) return found.error();
    return with_skipped(read_head_at(found->file), std::move(found->skipped));
}

HeadResult read_set_head(std::string_view set_name, const fs::path& folder) {
    std::vector<fs::path> skipped;
    fs::path file = file_in(set_name, folder, skipped);
    return with_skipped(read_head_at(file.empty() ? utf8_file_name(set_name, folder) : file),
                        std::move(skipped));
}

HeadResult read_set_head_bytes(std::string_view bytes) {
    textio::TextReader reader(bytes, kSetFileBudget);
    return read_head(reader);
}

}  // namespace mirevo::questions
