#include "writer/page_writer.h"

#include <system_error>

#include "writer/atomic_file.h"

namespace mirevo::writer {

std::filesystem::path page_path(std::string_view typed_name) {
    std::filesystem::path name{std::string(typed_name) + ".html"};
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? name : folder / name;
}

WriteOutcome write_page(const WizardRecord& record, std::string_view typed_name) {
    return write_file_atomically(page_path(typed_name), render_page(record));
}

}  // namespace mirevo::writer
