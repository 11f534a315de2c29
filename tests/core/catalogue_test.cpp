// The built-in catalogue of question sets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "questions/catalogue.h"
#include "text/encoding.h"

namespace {

using namespace mirevo::questions;
using mirevo::encoding::to_utf8;

// Checks that genres() gives five genres in a fixed order, each name compared after conversion to
// UTF-8, with the number of titles each holds. The counts must add up to 23 (3 + 6 + 2 + 3 + 9),
// so a title moved from one genre to another still fails the per-genre count.
TEST(Catalogue, GenresInPositionOrderWithTheirTitleCounts) {
    const std::vector<std::pair<const char*, std::size_t>> expected = {
        {"パソコン/メール", 3}, {"創作/絵/小説/音楽ete,,", 6}, {"漫画/二次創作", 2}, {"職業", 3},
        {"その他", 9},
    };
    const auto all = genres();
    ASSERT_EQ(all.size(), expected.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(to_utf8(all[i].name), expected[i].first);
        EXPECT_EQ(all[i].titles.size(), expected[i].second) << expected[i].first;
        total += all[i].titles.size();
    }
    EXPECT_EQ(total, 23u);
}

// The catalogue holds Shift-JIS bytes, so these checks compare raw bytes rather than converted
// text. No title may exceed 61 bytes, and the first title of the first genre is exactly 61, so it
// sits at the bound.
TEST(Catalogue, BytesThatNameTheFiles) {
    const auto all = genres();
    // "ソ" carries the byte 0x5C, in the genre and in its first title.
    EXPECT_EQ(all[0].name.substr(0, 8), "\x83\x70\x83\x5C\x83\x52\x83\x93");
    EXPECT_EQ(all[0].titles[0].substr(0, 8), all[0].name.substr(0, 8));
    EXPECT_EQ(all[0].titles[0].size(), 61u);
    for (const Genre& genre : all) {
        for (const std::string& title : genre.titles) EXPECT_LE(title.size(), 61u);
    }
    EXPECT_EQ(all[1].titles[1],
              "\x8E\x8D\x90\x6C\x82\xB3\x82\xF1\x82\xC9"
              "\x82\x50\x82\x4F\x82\x4F\x82\xCC\x8E\xBF\x96\xE2");  // 詩人さんに１００の質問
    EXPECT_EQ(all[4].titles[6].substr(0, 2), "\x82\x60");           // "Ａ"
    EXPECT_EQ(all[4].titles[6].substr(6, 3), "100");  // "Ａ型に" then half-width digits
    EXPECT_EQ(to_utf8(all[4].titles[8]), "携帯使いに100の質問");
    EXPECT_EQ(to_utf8(all[2].titles[0]), "二次創作作家さんへの１００の質問");
}

// titles_of must hand back a pointer to the catalogue's own title list, and only for the exact
// genre bytes. A trailing space, a dropped last byte, the UTF-8 spelling or an empty string all
// give nullptr. is_title is just as exact: an extra byte or a genre name is refused.
TEST(Catalogue, TitlesOfComparesGenreBytesExactly) {
    const auto all = genres();
    for (const Genre& genre : all) {
        const auto* titles = titles_of(genre.name);
        ASSERT_NE(titles, nullptr);
        EXPECT_EQ(titles, &genre.titles);
        for (const std::string& title : genre.titles) EXPECT_TRUE(is_title(title));
    }
    EXPECT_EQ(titles_of(all[0].name + " "), nullptr);
    EXPECT_EQ(titles_of(all[0].name.substr(0, all[0].name.size() - 1)), nullptr);
    EXPECT_EQ(titles_of("パソコン/メール"), nullptr);  // UTF-8, not the Shift-JIS bytes
    EXPECT_EQ(titles_of(""), nullptr);
    EXPECT_FALSE(is_title(all[4].titles[6] + "x"));
    EXPECT_FALSE(is_title(all[0].name));
}

}  // namespace
