#include "writer/rows.h"

#include <algorithm>
#include <stdexcept>

#include "text/encoding.h"

namespace mirevo::writer {

RowTable::RowTable(std::initializer_list<std::string_view> utf8_rows) {
    rows_.reserve(utf8_rows.size());
    for (std::string_view row : utf8_rows) rows_.push_back(encoding::to_sjis(row));
}

template <typename Sink>
void RowTable::expand(std::span<const Slot> slots, Sink&& sink) const {
    for (std::string_view row : rows_) {
        std::size_t start = 0;
        for (std::size_t open = row.find('$'); open != std::string_view::npos;
             open = row.find('$', start)) {
            const std::size_t close = row.find('$', open + 1);
            if (close == std::string_view::npos) break;
            sink(row.substr(start, open - start));
            const std::string_view key = row.substr(open + 1, close - open - 1);
            const auto slot = std::ranges::find(slots, key, &Slot::key);
            // The row tables are fixed, so a key without a value is a fault in them.
            if (slot == slots.end())
                throw std::logic_error("page row without a value for $" + std::string(key) + "$");
            sink(slot->value);
            start = close + 1;
        }
        sink(row.substr(start));
    }
}

void RowTable::write(textio::TextOut& fout, std::span<const Slot> slots) const {
    expand(slots, [&fout](std::string_view text) { fout.write(text); });
}

std::string RowTable::fill(std::span<const Slot> slots) const {
    std::string filled;
    expand(slots, [&filled](std::string_view text) { filled += text; });
    return filled;
}

}  // namespace mirevo::writer
