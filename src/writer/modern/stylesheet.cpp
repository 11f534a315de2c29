#include "writer/modern/stylesheet.h"

#include <string_view>

#include "writer/modern/palette.h"

namespace mirevo::writer {

namespace {

// Body text is 16 px everywhere, so a phone shows it readable without zooming;
// any word or address wraps rather than widening the page; the column keeps a
// comfortable line length on a wide screen. break-word rather than anywhere:
// it leaves the boxes' widths alone, so a slow phone lays the page out sooner.
constexpr std::string_view kShared = R"(*,*::before,*::after{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;background:var(--page-back);color:var(--page-text);font:1rem/1.8 system-ui,-apple-system,"Hiragino Sans","Noto Sans CJK JP","Yu Gothic",Meiryo,sans-serif;overflow-wrap:break-word}
main{max-width:44rem;margin:0 auto;padding:1.5rem 1rem 3rem}
h1{margin:0 0 1.5rem;font-size:1.5rem;line-height:1.4;text-align:center}
h2{margin:0;font-size:1rem;line-height:1.7}
a{color:var(--link);text-decoration:underline;text-underline-offset:.15em}
img{max-width:100%;height:auto;vertical-align:middle}
.items{margin:0;padding:0;list-style:none}
.answer{min-width:0;background:var(--answer-back);color:var(--answer-text)}
.credit{margin:2rem 0 0;text-align:right}
)";

// The table designs: cells on the rule colour, which shows between them, the
// title row first, the number beside each question and "A" beside each answer.
// Rows of flex boxes rather than grids: a hundred of them lay out in half the time.
constexpr std::string_view kTable =
    R"(body{font-family:Verdana,system-ui,-apple-system,"Hiragino Sans","Noto Sans CJK JP","Yu Gothic",Meiryo,sans-serif}
.sheet{padding:1px;background:var(--accent)}
.title{padding:.5rem .75rem;background:var(--title-back);color:var(--title-text)}
.title h1{margin:0;text-align:left}
.title .credit{margin:.25rem 0 0;text-align:left;font-size:.875rem}
.title a{color:inherit}
.items,.item+.item,.reply{margin-top:1px}
.question,.reply{display:flex;gap:1px}
.number,.label{flex:0 0 2.75rem;padding:.5rem 0;text-align:center}
.number{background:var(--number-back);color:var(--number-text)}
.question-text,.answer{flex:1 1 0;min-width:0}
.question-text{padding:.5rem .75rem;background:var(--question-back);color:var(--question-text)}
.label{background:var(--label-back);color:var(--label-text)}
.answer{padding:.5rem .75rem}
)";

// The framed designs: each question in a bar with double rules at its sides,
// its answer in a dotted box below; the last box closes the column.
constexpr std::string_view kFramed = R"(h1{font-size:1.25rem}
.items{max-width:40rem;margin:0 auto}
.question{padding:.35rem .75rem;border-left:3px double var(--accent);border-right:3px double var(--accent);background:var(--question-back);color:var(--question-text)}
.answer{padding:1rem;border-left:2px dotted var(--rule);border-right:2px dotted var(--rule)}
.item:last-child .answer{border-bottom:2px dotted var(--rule)}
)";

// The star and rule designs: the title in a bordered banner of the key colour,
// each question on a rule of the key colour, the answer plain below.
constexpr std::string_view kBanner =
    R"(h1{display:table;margin:0 auto 2rem;padding:.2rem 1rem;border:1px solid var(--accent);color:var(--title-text);background:var(--title-back);font-size:1.25rem;letter-spacing:1px}
.question{padding:.35rem .5rem;background:var(--question-back);color:var(--question-text)}
)";

constexpr std::string_view kStar =
    R"(.question{border-left:1px solid var(--accent);border-bottom:1px solid var(--accent)}
.question::before{content:"★ ";color:var(--mark)}
.answer{padding:.75rem}
)";

constexpr std::string_view kRule = R"(.question{border-left:3px double var(--accent)}
.answer{padding:1rem}
)";

std::string family_rules(Family family) {
    switch (family) {
        case Family::table:
            return std::string(kTable);
        case Family::framed:
            return std::string(kFramed);
        case Family::star:
            return std::string(kBanner) + std::string(kStar);
        case Family::rule:
            return std::string(kBanner) + std::string(kRule);
    }
    return {};
}

}  // namespace

std::string stylesheet(const Design& design) {
    return ":root{color-scheme:light dark;" + css_properties(light_palette(design)) + "}\n" +
           "@media (prefers-color-scheme:dark){:root{" + css_properties(dark_palette(design)) +
           "}}\n" + std::string(kShared) + family_rules(design.family);
}

}  // namespace mirevo::writer
