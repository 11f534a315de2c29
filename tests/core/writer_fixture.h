#pragma once

// Shared by the writer tests: a filled wizard record whose pages in one design
// of each family are stored in tests/data/pages (written by make_pages.sh
// there).

#include <cstdio>
#include <string>
#include <string_view>

#include "record/wizard_record.h"
#include "support/support.h"
#include "writer/designs.h"

namespace mirevo::test {

// Question 2 holds the line-break escape, question 99 and answer 99 are empty,
// answer 2 has two typed line breaks, answer 3 markup, answer 4 a lone CR and
// a lone LF; the provider fields keep their line ends, as the reader leaves them.
inline WizardRecord fixture_record() {
    WizardRecord record;
    record.set_name = sjis("<i>見本</i>の質問");
    record.provider_name.assign(sjis("提供元ソ\n"));
    record.provider_url.assign("https://example.com/q\n");
    for (int i = 1; i <= kQuestionCount; ++i) {
        char question[64];
        std::snprintf(question, sizeof question, "%03d.質問%d\n", i, i);
        record.questions[i].assign(sjis(question));
        record.answers[i].assign(sjis("答" + std::to_string(i)));
    }
    record.questions[2].assign(sjis("002.改行\\r\\nあり\n"));
    record.questions[99].clear();
    record.answers[2].assign(sjis("一行目\r\n二行目\r\n三行目"));
    record.answers[3].assign(sjis("<b>太字</b> &amp;"));
    record.answers[4].assign(sjis("CRだけ\rLFだけ\nおわり"));
    record.answers[99].clear();
    return record;
}

inline WizardRecord with_design(WizardRecord record, int design_index) {
    record.design.assign(writer::design_name_sjis(design_index));
    return record;
}

inline std::string expected_page(std::string_view name) {
    return read_file(std::string(MIREVO_TEST_DATA) + "/pages/" + std::string(name) + ".htm");
}

}  // namespace mirevo::test
