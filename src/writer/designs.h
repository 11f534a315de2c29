#pragma once

// The twelve page designs as the design list shows them: four template
// families in three colourways each, with the preview page of each.

#include <array>
#include <string>
#include <string_view>

namespace mirevo::writer {

enum class Family { table, framed, star, rule };

struct Design {
    std::string_view name;          // UTF-8, as listed: "テンプレ1(Ver1)"
    std::string_view preview_file;  // in tem_mat: "1-1.htm"
    std::string_view label;         // UTF-8 text and tip of its preview link: "Ver1"
    Family family;
    int colourway;  // 0 to 2, in the order the family tests its names
};

inline constexpr int kDesignCount = 12;

// The designs in list order (position 0 to 11).
const std::array<Design, kDesignCount>& designs();

// The Shift-JIS bytes of design `index`'s name (15 bytes each).
const std::string& design_name_sjis(int index);

// The design whose Shift-JIS name equals `name` byte for byte, or nullptr.
const Design* find_design(std::string_view name_sjis);

}  // namespace mirevo::writer
