#include "writer/modern/stylesheet.h"

#include <string_view>

#include "writer/modern/palette.h"

namespace mirevo::writer {

namespace {

// Body text is 16 px everywhere, so a phone shows it readable without zooming;
// any word or address wraps rather than widening the page; the column keeps a
// comfortable line length on a wide screen. break-word rather than anywhere:
// it leaves the boxes' widths alone, so a slow phone lays the page out sooner.
// Japanese breaks between phrases where a browser knows them (auto-phrase),
// and headings balance their lines; a browser without these breaks as before.
// The font list names no face that system-ui already brings (Apple's systems
// set Japanese in Hiragino under system-ui): a browser looks up each name
// before the one that has a character, on every size, and a phone's first
// layout pays for each one that is missing. The colour emoji fonts of each
// system come before the generic family, so that no emoji is drawn as an
// outline from a text font. An item off screen
// is laid out only when it comes near: a hundred of them cost little.
constexpr std::string_view kShared = R"(*,*::before,*::after{box-sizing:border-box}
html{-webkit-text-size-adjust:100%;text-size-adjust:100%}
body{margin:0;background:var(--page-back);color:var(--page-text);font:1rem/1.8 system-ui,"Noto Sans CJK JP","Yu Gothic",Meiryo,"Apple Color Emoji","Segoe UI Emoji","Noto Color Emoji",sans-serif;overflow-wrap:break-word}
main{max-width:44rem;margin:0 auto;padding:1.5rem 1rem max(3rem,calc(100vh - 14rem))}
h1{margin:0 0 1.5rem;font-size:1.5rem;line-height:1.4;text-align:center;text-wrap:balance}
h1,.question{word-break:auto-phrase}
.profile{margin:-.75rem 0 1.5rem;text-align:center}
.profile p{margin:0}
.owner{font-weight:bold}
.bio{font-size:.875rem}
h2{margin:0;font-size:1rem;line-height:1.7;text-wrap:pretty}
a{color:var(--link);text-decoration:underline;text-underline-offset:.15em}
img{max-width:100%;height:auto;vertical-align:middle}
.numbers{display:grid;grid-template-columns:repeat(10,1fr);gap:2px;margin:0 0 2rem;font-size:.875rem;line-height:1}
.numbers a{display:flex;align-items:center;justify-content:center;min-height:2rem;border:1px dashed var(--page-text);color:var(--page-text);text-decoration:none}
.numbers .done{border-style:solid;border-color:var(--chip-back);background:var(--chip-back);color:var(--chip-text);font-weight:bold}
.items{margin:0;padding:0;list-style:none}
.item{position:relative;scroll-margin-top:1rem;content-visibility:auto;contain-intrinsic-size:auto 9rem}
.item:target{content-visibility:visible;outline:3px solid var(--page-text);outline-offset:3px}
.self{position:absolute;top:0;right:0;display:flex;align-items:center;justify-content:center;width:2rem;height:2rem;color:inherit;text-decoration:none;opacity:.8}
.answer{min-width:0;background:var(--answer-back);color:var(--answer-text)}
.none{color:var(--muted)}
.back{display:block;width:max-content;margin:.5rem 0 1.5rem auto;padding:.25rem 0;font-size:.875rem;color:var(--page-text)}
.back::before{content:"↑ ";content:"↑ "/""}
.credit{margin:2rem 0 0;text-align:right}
)";

// The table designs: cells on the rule colour, which shows between them, the
// title row first, the number beside each question and "A" beside each answer:
// four cells of one grid per item, so that a hundred items stay few elements.
// The number is the question's own link.
constexpr std::string_view kTable =
    R"(body{font-family:Verdana,system-ui,"Noto Sans CJK JP","Yu Gothic",Meiryo,"Apple Color Emoji","Segoe UI Emoji","Noto Color Emoji",sans-serif}
.sheet{padding:1px;background:var(--accent)}
.title{padding:.5rem .75rem;background:var(--title-back);color:var(--title-text)}
.title h1{margin:0;text-align:left}
.title .credit{margin:.25rem 0 0;text-align:left;font-size:.875rem}
.title .profile{margin:.25rem 0 0;text-align:left}
.title a{color:inherit}
.numbers{margin:1px 0 0;padding:.75rem;background:var(--page-back)}
.items,.item+.item{margin-top:1px}
.item{display:grid;grid-template-columns:2.75rem minmax(0,1fr);gap:1px;outline-offset:-3px}
.number,.label{padding:.5rem 0;text-align:center}
.number{background:var(--number-back);color:var(--number-text);text-decoration:none}
.question{padding:.5rem .75rem;background:var(--question-back);color:var(--question-text)}
.label{background:var(--label-back);color:var(--label-text)}
.answer{padding:.5rem .75rem}
.back{grid-column:1/-1;width:auto;margin:0;padding:.5rem .75rem;text-align:right;background:var(--page-back)}
)";

// The framed designs: each question in a bar with double rules at its sides,
// its answer in a dotted box below; the last box closes the column.
constexpr std::string_view kFramed = R"(h1{font-size:1.25rem}
.items,.numbers{max-width:40rem;margin-left:auto;margin-right:auto}
.question{padding:.35rem 2.25rem .35rem .75rem;border-left:3px double var(--accent);border-right:3px double var(--accent);background:var(--question-back);color:var(--question-text)}
.self{color:var(--question-text)}
.answer{padding:1rem;border-left:2px dotted var(--rule);border-right:2px dotted var(--rule)}
.item:last-child .answer{border-bottom:2px dotted var(--rule)}
)";

// The star and rule designs: the title in a bordered banner of the key colour,
// each question on a rule of the key colour, the answer plain below.
constexpr std::string_view kBanner =
    R"(h1{display:table;margin:0 auto 2rem;padding:.2rem 1rem;border:1px solid var(--accent);color:var(--title-text);background:var(--title-back);font-size:1.25rem;letter-spacing:1px}
.question{padding:.35rem 2.25rem .35rem .5rem;background:var(--question-back);color:var(--question-text)}
)";

// The star is decoration: its alternative text is empty, so a question's
// accessible name is its text alone.
constexpr std::string_view kStar =
    R"(.question{border-left:1px solid var(--accent);border-bottom:1px solid var(--accent)}
.question::before{content:"★ ";content:"★ "/"";color:var(--mark)}
.answer{padding:.75rem}
)";

constexpr std::string_view kRule = R"(.question{border-left:3px double var(--accent)}
.answer{padding:1rem}
)";

// On paper: black on white whatever the design, a question never parted from
// its answer, web addresses written out after their links, and nothing that
// only works on screen (the list of numbers, the link marks).
constexpr std::string_view kPrint = R"css(@media print{
:root{color-scheme:light;--page-back:#fff;--page-text:#000;--title-back:#fff;--title-text:#000;--question-back:#fff;--question-text:#000;--number-back:#fff;--number-text:#000;--label-back:#fff;--label-text:#000;--answer-back:#fff;--answer-text:#000;--link:#000;--accent:#000;--rule:#888;--mark:#000;--muted:#555}
body{font-size:10.5pt;line-height:1.55}
main{max-width:none;padding:0}
h1{margin-bottom:1rem}
.numbers,.self,.back{display:none}
.item{content-visibility:visible;break-inside:avoid}
.question{font-weight:bold;break-after:avoid}
.answer{padding:.2rem .5rem .6rem}
.answer a[href^="http"]::after,.credit a[href^="http"]::after{content:" (" attr(href) ")";word-break:break-all}
}
)css";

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
           "}}\n" + std::string(kShared) + family_rules(design.family) + std::string(kPrint);
}

}  // namespace mirevo::writer
