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

// The system's own words; it speaks UTF-8 (or plain ASCII in the C locale).
ReadResult failure(ReadStatus status, int error) {
    ReadResult result;
    result.status = status;
    result.reason = std::strerror(error);
    result.error = error;
    return result;
}

ReadResult too_large() {
    ReadResult result;
    result.status = ReadStatus::too_large;
    result.reason = "the set file is larger than any set file (" +
                    std::to_string(kSetFileBudget >> 20) +
                    " MiB read without reaching question 100)";
    result.error = EFBIG;
    return result;
}

// Opens a set file for reading. Only a regular file counts: a folder, a pipe or
// a device would fail or block part way instead of at the open. The lookup
// passes over them already; this catches one put in place since.
File open_set_file(const fs::path& path, ReadResult& result) {
    // A relative "-" is a file here, never standard input.
    auto opened =
        files::open_input(path == "-" ? "./-" : path.native(), files::Accept::regular_files);
    if (!opened) {
        const files::InputFailure& why = opened.error();
        result = failure(ReadStatus::cannot_open, why.sys_errno != 0 ? why.sys_errno : EIO);
        return nullptr;
    }
    File file(::fdopen(opened->get(), "rb"));
    if (!file) {
        result = failure(ReadStatus::cannot_open, errno);
        return nullptr;
    }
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

// The lookup in `folders`; when no folder holds the file, a cannot_open result
// saying where it was looked for.
ReadResult locate(std::string_view set_name, const std::vector<fs::path>& folders, fs::path& file) {
    SetLookup lookup = look_up_set(set_name, folders);
    file = std::move(lookup.file);
    ReadResult result;
    if (file.empty()) {
        result = failure(ReadStatus::cannot_open, ENOENT);
        for (const fs::path& folder : folders) {
            std::error_code ignored;
            const fs::path absolute = fs::absolute(folder, ignored);
            result.searched.push_back(
                set_file_path(set_name, absolute.empty() ? folder : absolute));
        }
    }
    result.skipped = std::move(lookup.skipped);
    return result;
}

// Reads the next line with `limit`, noting a read error in `result`.
std::optional<std::string> read_line(textio::TextReader& reader, std::size_t limit,
                                     ReadResult& result) {
    std::optional<std::string> line = reader.read_bounded_line(limit);
    if (reader.failed() && result.status == ReadStatus::ok) {
        const int error = errno;
        result = failure(ReadStatus::read_error, error != 0 ? error : EIO);
    }
    return line;
}

// The full reading from `reader`, whatever its source. The lines are read
// before the record is touched, so that a refused file leaves it as it was.
ReadResult read_lines(WizardRecord& record, textio::TextReader& reader) {
    ReadResult result;
    std::vector<std::string> lines;
    lines.reserve(2 + kQuestionCount);
    while (lines.size() < 2 + kQuestionCount) {
        const std::size_t limit = lines.size() < 2 ? kProviderLimit : kQuestionLimit;
        std::optional<std::string> line = read_line(reader, limit, result);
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
    result.questions = lines.size() > 2 ? static_cast<int>(lines.size() - 2) : 0;
    return result;
}

// The head reading from `reader`.
SetHead read_head(textio::TextReader& reader) {
    SetHead head;
    std::optional<std::string> name = read_line(reader, kHeadLimit, head.result);
    std::optional<std::string> url;
    if (name) url = read_line(reader, kHeadLimit, head.result);
    if (reader.over_budget()) return {too_large(), {}, {}};
    head.name = std::move(name).value_or(std::string());
    head.url = std::move(url).value_or(std::string());
    return head;
}

ReadResult read_set_at(WizardRecord& record, const fs::path& path) {
    ReadResult result;
    File file = open_set_file(path, result);
    if (!file) return result;
    textio::TextReader reader(file.get(), kSetFileBudget);
    return read_lines(record, reader);
}

SetHead read_head_at(const fs::path& path) {
    SetHead head;
    File file = open_set_file(path, head.result);
    if (!file) return head;
    textio::TextReader reader(file.get(), kSetFileBudget);
    return read_head(reader);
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

ReadResult read_set(WizardRecord& record) {
    fs::path file;
    ReadResult found = locate(record.set_name, places::set_folders(), file);
    if (file.empty()) return found;
    ReadResult result = read_set_at(record, file);
    result.skipped = std::move(found.skipped);
    return result;
}

ReadResult read_set(WizardRecord& record, const fs::path& folder) {
    std::vector<fs::path> skipped;
    fs::path file = file_in(record.set_name, folder, skipped);
    // Opening what was passed over gives the system's reason for refusing it.
    ReadResult result =
        read_set_at(record, file.empty() ? utf8_file_name(record.set_name, folder) : file);
    result.skipped = std::move(skipped);
    return result;
}

ReadResult read_set_bytes(WizardRecord& record, std::string_view bytes) {
    textio::TextReader reader(bytes, kSetFileBudget);
    return read_lines(record, reader);
}

SetHead read_set_head(std::string_view set_name) {
    fs::path file;
    ReadResult found = locate(set_name, places::set_folders(), file);
    if (file.empty()) return {std::move(found), {}, {}};
    SetHead head = read_head_at(file);
    head.result.skipped = std::move(found.skipped);
    return head;
}

SetHead read_set_head(std::string_view set_name, const fs::path& folder) {
    std::vector<fs::path> skipped;
    fs::path file = file_in(set_name, folder, skipped);
    SetHead head = read_head_at(file.empty() ? utf8_file_name(set_name, folder) : file);
    head.result.skipped = std::move(skipped);
    return head;
}

SetHead read_set_head_bytes(std::string_view bytes) {
    textio::TextReader reader(bytes, kSetFileBudget);
    return read_head(reader);
}

}  // namespace mirevo::questions
