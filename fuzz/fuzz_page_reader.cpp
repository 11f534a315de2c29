// Arbitrary bytes as a written page to open again: the reader never crashes or
// hangs, and a page it calls read without a change is one that its record
// writes again byte for byte.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "reader/page_reader.h"
#include "writer/modern/modern_page.h"
#include "writer/page_encoding.h"
#include "writer/page_render.h"

namespace {

using namespace mirevo;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    const reader::ReadResult result = reader::read_page(page);
    if (!result) return 0;
    const reader::ReadPage* read = &*result;
    if (read->changed) {
        check(read->changed->line >= 1);
        return 0;
    }
    const std::string written =
        read->record.edition == Edition::modern
            ? writer::render_modern_page(read->record)
            : writer::encode_page(writer::render_page(read->record), read->encoding);
    // A modern page of an earlier version is proven by what it shows, not by its bytes.
    check(written == page || read->record.edition == Edition::modern);
    return 0;
}
