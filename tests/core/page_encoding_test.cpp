// The page in UTF-8: the Shift-JIS page converted whole, with one declaring line.

#include <gtest/gtest.h>

#include <string>

#include "text/encoding.h"
#include "writer/page_encoding.h"
#include "writer/page_render.h"
#include "writer_fixture.h"

namespace mirevo {
namespace {

using test::count;
using test::sjis;
using writer::encode_page;
using writer::PageEncoding;

TEST(PageEncoding, AUtf8PageIsTheShiftJisPageConvertedPlusTheDeclaration) {
    WizardRecord record = test::fixture_record();
    record.answers[5].assign(sjis("絵文字😀と〜"));  // a reference and a pre-mapped character
    const std::string declaration = std::string(writer::kUtf8Declaration) + "\r\n";
    for (int design = 0; design < writer::kDesignCount; ++design) {
        const std::string shown(writer::designs()[design].name);
        const std::string page = writer::render_page(test::with_design(record, design));
        EXPECT_EQ(encode_page(page, PageEncoding::shift_jis), page) << shown;

        const std::string utf8 = encode_page(page, PageEncoding::utf8);
        // Opened by the byte order mark, so that a host's charset header cannot garble it.
        ASSERT_TRUE(utf8.starts_with("\xEF\xBB\xBF<HTML>\r\n<HEAD>\r\n" + declaration)) << shown;
        EXPECT_EQ(count(utf8, "<META"), 1u) << shown;
        std::string without = utf8.substr(3);
        without.erase(std::string("<HTML>\r\n<HEAD>\r\n").size(), declaration.size());
        EXPECT_EQ(without, encoding::to_utf8(page)) << shown;
        // Nothing is lost: converting back gives the Shift-JIS page, stray CRs included.
        EXPECT_EQ(encoding::to_sjis(without), page) << shown;
        EXPECT_NE(utf8.find("絵文字&#128512;と"), std::string::npos) << shown;
        EXPECT_NE(utf8.find("CRだけ\rLFだけ\r\nおわり"), std::string::npos) << shown;
    }
}

}  // namespace
}  // namespace mirevo
