#include "writer/page_writer.h"

#include <system_error>

#include "writer/atomic_file.h"

namespace mirevo::writer {

std::filesystem::path page_path(std::string_view typed_name) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    // Without a current folder the name stays relative, for the system to refuse.
    return page_path_in(error ? std::filesystem::path() : folder, typed_name);
}

std::filesystem::path page_path_in(const std::filesystem::path& folder,
                                   std::string_view typed_name) {
    return folder / std::filesystem::path(std::string(typed_name) + ".html");
}

WriteOutcome write_page(const WizardRecord& record, std::string_view typed_name) {
    return write_file_atomically(page_path(typed_name), render_page(record));
}

}  // namespace mirevo::writer
