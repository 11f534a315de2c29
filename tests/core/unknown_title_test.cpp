// The refusal of a set title the catalogue lacks names only its beginning.

#include <gtest/gtest.h>

#include <string>

#include "questions/catalogue.h"

namespace {

using mirevo::questions::kShownTitleCharacters;
using mirevo::questions::unknown_title_message;

std::string repeated(std::string_view text, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i) all += text;
    return all;
}

TEST(CatalogueUnknownTitle, NamesAtMostEightyCharactersCutBetweenThem) {
    ASSERT_EQ(kShownTitleCharacters, 80u);
    const struct {
        std::string title, shown;
    } cases[] = {
        {"存在しない質問", "存在しない質問"},
        {"", ""},
        {repeated("😀", 80), repeated("😀", 80)},
        {repeated("あ", 81), repeated("あ", 80) + "…"},
        {repeated("a", 79) + "😀b", repeated("a", 79) + "😀…"},
        {repeated("x", 100'000), repeated("x", 80) + "…"},
        // A byte that starts no character counts as one, a stray or a cut sequence alike.
        {repeated("\xFF", 200), repeated("\xFF", 80) + "…"},
        {repeated("\x80", 81), repeated("\x80", 80) + "…"},
        {repeated("a", 78) + "\xE3\x81" + "bc", repeated("a", 78) + "\xE3\x81" + "…"},
        {repeated("a", 79) + "\xF0\x9F\x98", repeated("a", 79) + "\xF0…"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unknown_title_message(c.title), "unknown set title '" + c.shown + "'")
            << testing::PrintToString(c.title.substr(0, 100));
    }
}

}  // namespace
