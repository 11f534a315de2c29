// The words for a failed write, on failures of real writes.

#include "writer/write_outcome_text.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "support/support.h"
#include "writer/atomic_file.h"

namespace mirevo {
namespace {

// page.html is written first so that the later failures have an earlier file to leave alone. A
// missing folder gives cannot_create with the ENOENT text. A taken name under
// create_file_atomically gives exists. Only write_failed adds the note that the earlier file is
// unchanged.
TEST(WriteOutcomeText, NamesThePathAndTheReasonOfEachFailure) {
    const test::ScratchFolder folder;
    test::write_file(folder / "page.html", "earlier");

    EXPECT_TRUE(writer::write_file_atomically(folder / "page.html", "new"));

    const auto missing = folder / "missing/page.html";
    const writer::WriteResult cannot_create = writer::write_file_atomically(missing, "new");
    ASSERT_FALSE(cannot_create);
    ASSERT_EQ(cannot_create.reason(), writer::WriteReason::cannot_create);
    EXPECT_EQ(writer::failure_line(missing, cannot_create.error()),
              "cannot create " + missing.string() + ": No such file or directory");

    const writer::WriteResult taken = writer::create_file_atomically(folder / "page.html", "x");
    ASSERT_FALSE(taken);
    ASSERT_EQ(taken.reason(), writer::WriteReason::exists);
    EXPECT_EQ(writer::failure_line(folder / "page.html", taken.error()),
              "cannot create " + (folder / "page.html").string() + ": File exists");

    // The limit object lives only inside the lambda, so only this one write runs under it.
    const writer::WriteResult cut = [&] {
        const test::FileSizeLimit limit(1024);
        return writer::write_file_atomically(folder / "page.html", std::string(4096, 'x'));
    }();
    ASSERT_FALSE(cut);
    ASSERT_EQ(cut.reason(), writer::WriteReason::write_failed);
    EXPECT_EQ(writer::failure_line(folder / "page.html", cut.error()),
              "writing " + (folder / "page.html").string() + " failed: File too large" +
                  "; an earlier file of that name is unchanged");
}

// A refusal in our own words (no errno) says them.
TEST(WriteOutcomeText, OurOwnWordsWhereTheSystemGaveNoReason) {
    const test::ScratchFolder folder;
    // The FIFO at the target name is refused before any system call fails, so sys_errno stays 0
    // and failure_line uses the code's own wording.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const writer::WriteResult refused = writer::write_file_atomically(folder / "pipe", "x");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().sys_errno, 0);
    EXPECT_EQ(writer::failure_line(folder / "pipe", refused.error()),
              "cannot create " + (folder / "pipe").string() + ": it is a FIFO, not a regular file");
    // failure_line needs no real write here: given write_failed with ENOSPC, it uses the system
    // text for that errno and adds the unchanged-file note.
    EXPECT_EQ(writer::failure_line(folder / "x", fail(writer::WriteReason::write_failed, ENOSPC)),
              "writing " + (folder / "x").string() +
                  " failed: No space left on device; an earlier file of that name is unchanged");
}

}  // namespace
}  // namespace mirevo
