#include "writer/designs.h"

#include <algorithm>

#include "text/encoding.h"

namespace mirevo::writer {

namespace {

// List order is what the design list shows and what the preview files number;
// within a family the colourway index is the order the page writer tests the
// names in (template 4 lists green first).
constexpr std::array<Design, kDesignCount> kDesigns{{
    {"テンプレ1(Ver1)", "1-1.htm", "Ver1", Family::table, 0},
    {"テンプレ1(Doz2)", "1-2.htm", "Doz2", Family::table, 1},
    {"テンプレ1(Ver3)", "1-3.htm", "Ver3", Family::table, 2},
    {"テンプレ2(青版)", "2-1.htm", "青版", Family::framed, 0},
    {"テンプレ2(緑版)", "2-2.htm", "緑版", Family::framed, 1},
    {"テンプレ2(灰版)", "2-3.htm", "灰版", Family::framed, 2},
    {"テンプレ3(青版)", "3-1.htm", "青版", Family::star, 0},
    {"テンプレ3(緑版)", "3-2.htm", "緑版", Family::star, 1},
    {"テンプレ3(灰版)", "3-3.htm", "灰版", Family::star, 2},
    {"テンプレ4(緑版)", "4-1.htm", "緑版", Family::rule, 0},
    {"テンプレ4(青版)", "4-2.htm", "青版", Family::rule, 1},
    {"テンプレ4(灰版)", "4-3.htm", "灰版", Family::rule, 2},
}};

const std::array<std::string, kDesignCount>& sjis_names() {
    static const std::array<std::string, kDesignCount> names = [] {
        std::array<std::string, kDesignCount> converted;
        std::transform(kDesigns.begin(), kDesigns.end(), converted.begin(),
                       [](const Design& d) { return encoding::to_sjis(d.name); });
        return converted;
    }();
    return names;
}

}  // namespace

const std::array<Design, kDesignCount>& designs() {
    return kDesigns;
}

const std::string& design_name_sjis(int index) {
    return sjis_names().at(index);
}

const Design* find_design(std::string_view name_sjis) {
    const auto& names = sjis_names();
    const auto found = std::find(names.begin(), names.end(), name_sjis);
    return found == names.end() ? nullptr : &kDesigns[found - names.begin()];
}

}  // namespace mirevo::writer
