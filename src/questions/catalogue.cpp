/*
 * Holds the question-set catalogue as UTF-8 literals and answers lookups against a Shift-JIS copy
 * that is built on the first call to genres() and then kept in a function-local static. titles_of
 * and is_title compare raw bytes, so their arguments must already be Shift-JIS.
 * unknown_title_message takes the user's UTF-8 text instead and trims it to whole characters.
 */
#include "questions/catalogue.h"

#include <algorithm>
#include <array>

#include "text/encoding.h"

namespace mirevo::questions {
namespace {

struct GenreSource {
    std::string_view name;
    std::vector<std::string_view> titles;
};

// UTF-8 here; converted once to the Shift-JIS bytes that name the set files.
const std::array<GenreSource, 5>& catalogue_source() {
    static const std::array<GenreSource, 5> source{{
        {"パソコン/メール",
         {"パソコンインターネットが無かったら生きていけない人に100の質問",
          "メルマガ作家に100の質問", "Windows Userに100の質問"}},
        {"創作/絵/小説/音楽ete,,",
         {"DTMerさんに100の質問", "詩人さんに１００の質問", "ファンタジー創作書きさんに100の質問",
          "小説書きに100の質問", "オエビ絵師さんに100の質問", "一次創作者さんに１００の質問"}},
        {"漫画/二次創作", {"二次創作作家さんへの１００の質問", "漫画好きさんへ100の質問"}},
        {"職業", {"中学生に１００の質問", "勉強嫌いへ１００の質問", "大学生に100の質問"}},
        {"その他",
         {"何処かに繋がる１００の希望", "思い切って１００の拒否", "どうでも良さげな１００の曖昧",
          "恋人に求める100の理想", "ちょっと難しい内容の１００の質問",
          "自分が嫌いな人へ１００の質問", "Ａ型に100の質問", "絵画好きさんへの１００の質問",
          "携帯使いに100の質問"}},
    }};
    return source;
}

std::vector<Genre> build_catalogue() {
    std::vector<Genre> genres;
    for (const GenreSource& source : catalogue_source()) {
        Genre genre{encoding::to_sjis(source.name), {}};
        for (std::string_view title : source.titles)
            genre.titles.push_back(encoding::to_sjis(title));
        genres.push_back(std::move(genre));
    }
    return genres;
}

// The length of the character at the start of `text`: its whole UTF-8
// sequence, or 1 for a byte that starts none. Only the lead and continuation
// bytes are checked, which is enough never to cut inside a character.
std::size_t character_length(std::string_view text) {
    // Callers pass a non-empty view; unknown_title_message's loop guarantees this by stopping once
    // shown reaches the end.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 1;
    // A lead byte whose sequence would run past the end counts as one byte, so a truncated tail is
    // still consumed one byte at a time.
    if (length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

}  // namespace

std::span<const Genre> genres() {
    static const std::vector<Genre> catalogue = build_catalogue();
    return catalogue;
}

const std::vector<std::string>* titles_of(std::string_view genre_name) {
    for (const Genre& genre : genres()) {
        // The first genre with that name wins, and the pointer refers into the static catalogue,
        // so it stays valid for the rest of the program.
        if (genre.name == genre_name) return &genre.titles;
    }
    return nullptr;
}

bool is_title(std::string_view title) {
    const std::span<const Genre> all = genres();
    return std::any_of(all.begin(), all.end(), [title](const Genre& genre) {
        return std::find(genre.titles.begin(), genre.titles.end(), title) != genre.titles.end();
    });
}

std::string unknown_title_message(std::string_view title) {
    std::size_t shown = 0;
    for (std::size_t characters = 0; shown < title.size() && characters < kShownTitleCharacters;
         ++characters) {
        // For example, a title of 81 'あ' (three bytes each) stops after 80 characters with shown =
        // 240, so the message ends with "…".
        shown += character_length(title.substr(shown));
    }
    return "unknown set title '" + std::string(title.substr(0, shown)) +
           (shown < title.size() ? "…'" : "'");
}

}  // namespace mirevo::questions
