#include "html/page_texts.h"

namespace mirevo::html {

// The browser edition reads pages of this version, which are compared byte
// for byte; a page of an earlier version, found with no texts, is compared
// by its bytes as well, and so reads as changed after it was written.
PageTexts page_texts(std::string_view, const std::vector<std::string>&, std::string_view) {
    return {};
}

}  // namespace mirevo::html
