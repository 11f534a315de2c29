#include "writer/page_writer.h"

#include <string>
#include <system_error>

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

}  // namespace mirevo::writer
