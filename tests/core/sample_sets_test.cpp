// The sample sets shipped in data/q_mat: one for every title of the catalogue,
// each a whole set file that the full reading takes in as a hundred questions.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "questions/catalogue.h"
#include "questions/set_file.h"
#include "support/support.h"
#include "text/encoding.h"

namespace mirevo {
namespace {

namespace fs = std::filesystem;

const fs::path kShipped = fs::path(MIREVO_TEST_DATA) / "../../data/q_mat";

std::vector<std::string> all_titles() {
    std::vector<std::string> titles;
    for (const questions::Genre& genre : questions::genres()) {
        titles.insert(titles.end(), genre.titles.begin(), genre.titles.end());
    }
    return titles;
}

// The lines of a file without their CR LF; false when a line lacks it.
bool crlf_lines(const std::string& bytes, std::vector<std::string>& lines) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) return false;
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return true;
}

// A question without its lead, to compare sets by.
std::string body(std::string_view question) {
    return std::string(question.substr(4));
}

TEST(SampleSets, EveryTitleHasAWholeSetFile) {
    ASSERT_EQ(all_titles().size(), 23u);
    for (const std::string& title : all_titles()) {
        const std::string name = encoding::to_utf8(title);
        const fs::path file = questions::set_file_path(title, kShipped);
        ASSERT_EQ(file.filename(), name + ".txt") << name << " is missing";
        const std::string bytes = test::read_file(file);
        EXPECT_EQ(encoding::to_sjis(encoding::to_utf8(bytes)), bytes) << name << ": not Shift-JIS";

        std::vector<std::string> lines;
        ASSERT_TRUE(crlf_lines(bytes, lines)) << name << ": every line ends in CR LF";
        ASSERT_EQ(lines.size(), 102u) << name;
        EXPECT_EQ(lines[0], test::sjis("Mirevo creator サンプル")) << name;
        EXPECT_EQ(lines[1], "") << name << ": the samples have no provider site";
        for (const std::string& line : lines) {
            // Far from the 999 bytes a question keeps.
            EXPECT_LT(line.size(), 400u) << name;
        }

        auto record = std::make_unique<WizardRecord>();
        record->set_name = title;
        ASSERT_TRUE(questions::read_set(*record, kShipped));
        std::set<std::string> distinct;
        for (int i = 1; i <= kQuestionCount; ++i) {
            const std::string_view question = record->questions[i].view();
            char lead[8];
            std::snprintf(lead, sizeof lead, "%03d.", i);
            EXPECT_TRUE(question.starts_with(lead)) << name << " question " << i;
            EXPECT_GT(question.size(), 6u) << name << " question " << i;
            distinct.insert(body(question));
        }
        EXPECT_EQ(distinct.size(), 100u) << name << ": a question stands twice";
    }
}

// Each set asks its own questions: only a few general ones (name, age...)
// may stand in another set too.
TEST(SampleSets, SetsDoNotRepeatEachOther) {
    std::map<std::string, std::set<std::string>> sets_asking;
    for (const std::string& title : all_titles()) {
        auto record = std::make_unique<WizardRecord>();
        record->set_name = title;
        ASSERT_TRUE(questions::read_set(*record, kShipped));
        for (int i = 1; i <= kQuestionCount; ++i) {
            sets_asking[body(record->questions[i].view())].insert(title);
        }
    }
    std::map<std::string, int> shared;
    for (const auto& [question, titles] : sets_asking) {
        if (titles.size() < 2) continue;
        for (const std::string& title : titles) ++shared[title];
    }
    for (const auto& [title, count] : shared) {
        EXPECT_LE(count, 6) << encoding::to_utf8(title);
    }
}

}  // namespace
}  // namespace mirevo
