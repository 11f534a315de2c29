#include "writer/modern/modern_page.h"

#include "writer/page_render.h"

namespace mirevo::writer {

std::string render_modern_page(const WizardRecord& record) {
    (void)record;
    return "<!DOCTYPE html>\n";  // being written
}

std::string render_edition(const WizardRecord& record) {
    return record.edition == Edition::modern ? render_modern_page(record) : render_page(record);
}

std::string_view edition_name(Edition edition) {
    return edition == Edition::modern ? "modern" : "classic";
}

std::optional<Edition> edition_named(std::string_view name) {
    if (name == "classic") return Edition::classic;
    if (name == "modern") return Edition::modern;
    return std::nullopt;
}

}  // namespace mirevo::writer
