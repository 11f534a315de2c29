// The words for a write outcome, on outcomes of real writes.

#include "writer/write_outcome_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/support.h"
#include "writer/atomic_file.h"

namespace mirevo {
namespace {

TEST(WriteOutcomeText, NamesThePathAndTheReasonOfEachFailure) {
    const test::ScratchFolder folder;
    test::write_file(folder / "page.html", "earlier");

    EXPECT_EQ(writer::failure_line(writer::write_file_atomically(folder / "page.html", "new")), "");

    const auto missing = folder / "missing/page.html";
    const writer::WriteOutcome cannot_create = writer::write_file_atomically(missing, "new");
    ASSERT_EQ(cannot_create.status, writer::WriteStatus::cannot_create);
    EXPECT_EQ(writer::failure_line(cannot_create),
              "cannot create " + missing.string() + ": No such file or directory");

    const writer::WriteOutcome taken = writer::create_file_atomically(folder / "page.html", "x");
    ASSERT_EQ(taken.status, writer::WriteStatus::exists);
    EXPECT_EQ(writer::failure_line(taken),
              "cannot create " + (folder / "page.html").string() + ": File exists");

    const writer::WriteOutcome cut = [&] {
        const test::FileSizeLimit limit(1024);
        return writer::write_file_atomically(folder / "page.html", std::string(4096, 'x'));
    }();
    ASSERT_EQ(cut.status, writer::WriteStatus::write_failed);
    EXPECT_EQ(writer::failure_line(cut), "writing " + (folder / "page.html").string() +
                                             " failed: " + cut.reason +
                                             "; an earlier file of that name is unchanged");
    EXPECT_FALSE(cut.reason.empty());
}

}  // namespace
}  // namespace mirevo
