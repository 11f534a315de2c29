/*
 * Builds a design's modern colours in two steps: classic_colours lays the classic colourway's
 * colours onto the Palette's slots by family, then make_readable moves pairs and lone colours
 * until each reads on its background. The light palette is that result as is; the dark palette
 * starts from the same unadjusted classic colours, darkens backgrounds and lightens texts, and is
 * made readable in turn. css_properties writes either one out as custom properties.
 */
#include "writer/modern/palette.h"

#include "writer/colourways.h"

namespace mirevo::writer {

namespace {

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};

Colour c(std::string_view text) {
    return parse_colour(text);
}

// The classic colours as the modern page places them, before any is moved.
Palette classic_colours(const Design& design) {
    switch (design.family) {
        case Family::table: {
            const TableColours& t = kTableColours.at(design.colourway);
            return {.page = {c(t.page), c(t.text)},
                    .title = {c(t.rule), c(t.page)},
                    .question = {c(t.page), c(t.question)},
                    .number = {c(t.rule), c(t.page)},
                    .label = {c(t.label), c(t.page)},
                    .answer = {c(t.page), c(t.text)},
                    .chip = {c(t.rule), c(t.page)},
                    .link = c(t.link),
                    .accent = c(t.rule),
                    .rule = c(t.rule),
                    .mark = c(t.text),
                    .muted = {}};  // make_readable sets it
        }
        case Family::framed: {
            const FramedColours& f = kFramedColours.at(design.colourway);
            // An empty framed background stands for white.
            const Colour back = f.background.empty() ? kWhite : c(f.background);
            const Pair plain{back, c(kFramedText)};
            const Pair bar{c(f.key), c(kFramedBarText)};
            return {.page = plain,
                    .title = plain,
                    .question = bar,
                    .number = bar,
                    .label = bar,
                    .answer = plain,
                    .chip = bar,
                    .link = c(f.key),
                    .accent = c(f.key),
                    .rule = c("silver"),
                    .mark = c(f.key),
                    .muted = {}};  // make_readable sets it
        }
        case Family::star:
        case Family::rule: {
            // Star and rule designs share one layout; only the table of key colours differs, both
            // indexed by the colourway.
            const Colour key =
                c((design.family == Family::star ? kStarKeys : kRuleKeys).at(design.colourway));
            const Pair plain{kWhite, kBlack};
            return {.page = plain,
                    .title = {kWhite, key},
                    .question = plain,
                    .number = plain,
                    .label = plain,
                    .answer = plain,
                    .chip = {key, kWhite},
                    .link = key,
                    .accent = key,
                    .rule = key,
                    .mark = key,
                    .muted = {}};  // make_readable sets it
        }
    }
    // Reached only for a family value no case names; every slot keeps its default.
    return {};
}

void make_readable(Palette& p) {
    for (Pair* pair : {&p.page, &p.title, &p.question, &p.number, &p.label, &p.chip}) {
        *pair = readable_pair(*pair);
    }
    // Answers get their own target, kAnswerContrast, rather than readable_pair's default.
    p.answer = readable_pair(p.answer, kAnswerContrast);
    // The same link colour is used in answers and in the credit, so it is checked against the
    // answer's background and then the page's, both already adjusted above.
    p.link = readable_on(readable_on(p.link, p.answer.back), p.page.back);
    p.mark = readable_on(p.mark, p.question.back);
    // Quieter than an answer, still as readable as any other text.
    p.muted = readable_on(mix(p.answer.text, p.answer.back, 0.45), p.answer.back);
}

// A dark background for a light one: the page itself goes nearly black in the
// accent's hue; coloured rows and bars keep their hue, darker.
Colour dark_back(Colour light_back, const Palette& light, Colour dark_page) {
    // Any slot whose background equals the light page's takes the dark page itself; others are
    // mixed with black by 0.55. In a star design every plain slot and the title sit on white, so
    // all take the dark page and only the chip's key-coloured back is darkened.
    return light_back == light.page.back ? dark_page : mix(light_back, kBlack, 0.55);
}

// Rules and borders on the dark page: a dark key colour brightened, a pale one
// dimmed, so that neither vanishes nor glares.
Colour dark_accent(Colour light_accent) {
    // A colour whose contrast with black is under 8 counts as dark and is mixed with white by
    // 0.25; any other is mixed with black by 0.4.
    return contrast(light_accent, kBlack) < 8 ? mix(light_accent, kWhite, 0.25)
                                              : mix(light_accent, kBlack, 0.4);
}

}  // namespace

Palette light_palette(const Design& design) {
    Palette palette = classic_colours(design);
    make_readable(palette);
    return palette;
}

Palette dark_palette(const Design& design) {
    // Taken before make_readable, so the dark palette inherits none of the light one's
    // adjustments.
    const Palette light = classic_colours(design);
    // The dark page is the accent mixed with black by 0.82, keeping the accent's hue.
    const Colour page = mix(light.accent, kBlack, 0.82);
    const auto pair = [&](const Pair& p) {
        return Pair{dark_back(p.back, light, page), mix(p.text, kWhite, 0.75)};
    };
    Palette dark{.page = pair(light.page),
                 .title = pair(light.title),
                 .question = pair(light.question),
                 .number = pair(light.number),
                 .label = pair(light.label),
                 .answer = pair(light.answer),
                 .chip = pair(light.chip),
                 .link = mix(light.link, kWhite, 0.5),
                 .accent = dark_accent(light.accent),
                 .rule = mix(light.rule, kBlack, 0.4),
                 .mark = mix(light.mark, kWhite, 0.4),
                 .muted = {}};  // make_readable sets it
    // Readability comes last here too, which also fills muted.
    make_readable(dark);
    return dark;
}

// One declaration per colour, with no spaces or line breaks: name-back and name-text for each of
// the seven pairs, then five single colours, nineteen in all, as
// "--page-back:...;--page-text:...;".
std::string css_properties(const Palette& p) {
    std::string out;
    const auto put = [&out](std::string_view name, Colour colour) {
        out += "--";
        out += name;
        out += ':';
        out += hex(colour);
        out += ';';
    };
    const std::pair<std::string_view, const Pair*> pairs[] = {
        {"page", &p.page},     {"title", &p.title}, {"question", &p.question},
        {"number", &p.number}, {"label", &p.label}, {"answer", &p.answer},
        {"chip", &p.chip},
    };
    for (const auto& [name, pair] : pairs) {
        put(std::string(name) + "-back", pair->back);
        put(std::string(name) + "-text", pair->text);
    }
    put("link", p.link);
    put("accent", p.accent);
    put("rule", p.rule);
    put("mark", p.mark);
    put("muted", p.muted);
    return out;
}

}  // namespace mirevo::writer
