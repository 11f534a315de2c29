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

#include "places/places.h"
#include "text/encoding.h"
#include "text/textio.h"

namespace mirevo::questions {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The system's own words; it speaks UTF-8 (or plain ASCII in the C locale).
ReadResult failure(ReadStatus status, int error) {
    return {status, std::strerror(error), error, {}};
}

// Opens a set file for reading. Only a regular file counts: a folder, a pipe or
// a device would fail or block part way instead of at the open.
File open_set_file(const std::filesystem::path& path, ReadResult& result) {
    // Non-blocking, so that a pipe planted under the name cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        result = failure(ReadStatus::cannot_open, errno);
        return nullptr;
    }
    struct stat info {};
    const int error = ::fstat(fd, &info) != 0  ? errno
                      : S_ISDIR(info.st_mode)  ? EISDIR
                      : !S_ISREG(info.st_mode) ? ENODEV
                                               : 0;
    if (error != 0) {
        ::close(fd);
        result = failure(ReadStatus::cannot_open, error);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    File file(::fdopen(fd, "rb"));
    if (!file) {
        result = failure(ReadStatus::cannot_open, errno);
        ::close(fd);
    }
    return file;
}

bool file_exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// The file of the set when a folder holds it, else the path it was looked for at.
ReadResult locate(std::string_view set_name, const std::vector<std::filesystem::path>& folders,
                  std::filesystem::path& file) {
    file = find_set_file(set_name, folders);
    if (!file.empty()) return {};
    ReadResult missing = failure(ReadStatus::cannot_open, ENOENT);
    for (const std::filesystem::path& folder : folders) {
        std::error_code ignored;
        const std::filesystem::path absolute = std::filesystem::absolute(folder, ignored);
        missing.searched.push_back(set_file_path(set_name, absolute.empty() ? folder : absolute));
    }
    return missing;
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

}  // namespace

std::filesystem::path set_file_path(std::string_view set_name,
                                    const std::filesystem::path& folder) {
    const std::string suffix = ".txt";
    const std::filesystem::path utf8_name = folder / (encoding::to_utf8(set_name) + suffix);
    if (file_exists(utf8_name)) return utf8_name;
    const std::filesystem::path raw_name = folder / (std::string(set_name) + suffix);
    if (file_exists(raw_name)) return raw_name;
    return utf8_name;
}

std::filesystem::path find_set_file(std::string_view set_name,
                                    const std::vector<std::filesystem::path>& folders) {
    for (const std::filesystem::path& folder : folders) {
        const std::filesystem::path file = set_file_path(set_name, folder);
        if (file_exists(file)) return file;
    }
    return {};
}

ReadResult read_set(WizardRecord& record) {
    std::filesystem::path file;
    const ReadResult found = locate(record.set_name, places::set_folders(), file);
    return file.empty() ? found : read_set(record, file.parent_path());
}

SetHead read_set_head(std::string_view set_name) {
    std::filesystem::path file;
    SetHead head;
    head.result = locate(set_name, places::set_folders(), file);
    return file.empty() ? head : read_set_head(set_name, file.parent_path());
}

ReadResult read_set(WizardRecord& record, const std::filesystem::path& folder) {
    ReadResult result;
    File file = open_set_file(set_file_path(record.set_name, folder), result);
    if (!file) return result;

    // Nothing of an earlier set may survive in the fields this file does not reach.
    record.provider_name.clear();
    record.provider_url.clear();
    for (int i = 1; i <= kQuestionCount; ++i) record.questions[i].clear();

    textio::TextReader reader(file.get());
    const auto fill = [&](auto& field, std::size_t limit) {
        std::optional<std::string> line = read_line(reader, limit, result);
        if (!line) return false;
        field.assign(*line, limit);
        return true;
    };
    if (!fill(record.provider_name, kProviderLimit)) return result;
    if (!fill(record.provider_url, kProviderLimit)) return result;
    for (int i = 1; i <= kQuestionCount; ++i) {
        if (!fill(record.questions[i], kQuestionLimit)) break;
    }
    return result;
}

SetHead read_set_head(std::string_view set_name, const std::filesystem::path& folder) {
    SetHead head;
    File file = open_set_file(set_file_path(set_name, folder), head.result);
    if (!file) return head;

    textio::TextReader reader(file.get());
    std::optional<std::string> name = read_line(reader, kHeadLimit, head.result);
    if (!name) return head;
    head.name = std::move(*name);
    head.url = read_line(reader, kHeadLimit, head.result).value_or(std::string());
    return head;
}

}  // namespace mirevo::questions
