// Question-set files: finding them, the full reading and the head reading.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "places/places.h"
#include "questions/catalogue.h"
#include "questions/set_file.h"
#include "record/wizard_record.h"
#include "support/support.h"
#include "text/encoding.h"

namespace {

namespace fs = std::filesystem;
using namespace mirevo::questions;
using mirevo::WizardRecord;
using mirevo::encoding::to_sjis;
using mirevo::encoding::to_utf8;
using mirevo::test::write_file;

// The address line of every set built here. It is ASCII, so the encoding does not matter, and a
// successful reading stores it as kUrl plus one LF whichever line end the file used.
const std::string kUrl = "http://example.jp/q/";

// Each question line carries its own number, so a line stored in the wrong slot fails the
// comparison. The Shift-JIS tail puts double-byte characters into every question.
std::string question(int i) {
    return "Q" + std::to_string(i) + ": " + to_sjis("好きな色は？");
}

// Lines of a set: provider, address, then `questions` question lines.
std::vector<std::string> set_lines(int questions, std::string provider = "Provider") {
    // Index 0 is the provider and index 1 the address. Question n sits at index n + 1, which is
    // why later tests write lines[2 + 4] to change question 5.
    std::vector<std::string> lines = {std::move(provider), kUrl};
    for (int i = 1; i <= questions; ++i) lines.push_back(question(i));
    return lines;
}

// Every line gets `end`, the last one too, so the result is the sum of the line sizes plus one
// `end` per line: {"P", "Q"} gives "P\r\nQ\r\n", 6 bytes.
std::string join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    return bytes;
}

// What a reading came to: the reason it failed, or kRead.
constexpr std::optional<SetReason> kRead;
// Folds a ReadResult or HeadResult into one value that gtest can compare and print. It is kRead
// when the reading converts to true, and its reason() otherwise, so a failed ASSERT shows the
// reason.
template <class Reading>
std::optional<SetReason> outcome(const Reading& reading) {
    return reading ? kRead : std::optional(reading.reason());
}

class SetFileTest : public ::testing::Test {
protected:
    // The folder is made fresh in each test's scratch root. The record's set_name is what read()
    // looks up, so it must hold the Shift-JIS name before any read.
    void SetUp() override {
        fs::create_directory(folder_);
        record_->set_name = set_name_;
    }

    // Writes the set file under its UTF-8 name.
    fs::path write_set(const std::string& bytes) {
        const fs::path path = folder_ / (to_utf8(set_name_) + ".txt");
        write_file(path, bytes);
        return path;
    }

    // The full reading finds its file through record_->set_name and the head reading through the
    // name it is given; only the full reading writes into record_.
    ReadResult read() { return read_set(*record_, folder_); }
    HeadResult head() { return read_set_head(set_name_, folder_); }

    // Slot 0 is left alone and slots 1 to kQuestionCount get "old". After a failed reading,
    // expect_markers_kept proves nothing was written; after a successful one, an empty field
    // proves the reader cleared it instead of keeping stale text.
    void fill_record_with_markers() {
        record_->provider_name.assign("old name");
        record_->provider_url.assign("old url");
        for (int i = 1; i <= mirevo::kQuestionCount; ++i) record_->questions[i].assign("old");
    }
    void expect_markers_kept() {
        EXPECT_EQ(record_->provider_name.view(), "old name");
        EXPECT_EQ(record_->provider_url.view(), "old url");
        for (int i = 1; i <= mirevo::kQuestionCount; ++i) {
            EXPECT_EQ(record_->questions[i].view(), "old") << i;
        }
    }

    // Declaration order is initialisation order: root_ must come before folder_, whose initialiser
    // builds on it.
    const std::string set_name_ = to_sjis("詩人さんに１００の質問");
    const mirevo::test::ScratchFolder root_;
    const fs::path folder_ = root_ / "q_mat";
    const std::unique_ptr<WizardRecord> record_ = std::make_unique<WizardRecord>();
};

TEST_F(SetFileTest, FullReadingOfCrLfAndLfFiles) {
    // The same file is rewritten on each pass. Both line ends must come out as a single LF in
    // every field, and slot 0 must stay empty because questions are numbered from 1.
    for (const std::string end : {"\r\n", "\n"}) {
        write_set(join(set_lines(100), end));
        ASSERT_EQ(outcome(read()), kRead);
        EXPECT_EQ(record_->provider_name.view(), "Provider\n");
        EXPECT_EQ(record_->provider_url.view(), kUrl + "\n");
        for (int i = 1; i <= 100; ++i) EXPECT_EQ(record_->questions[i].view(), question(i) + "\n");
        EXPECT_TRUE(record_->questions[0].empty());
    }
}

TEST_F(SetFileTest, ShortAndOddFilesLeaveUnreachedFieldsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string provider_url;
        int last_question;           // the last slot that holds its question line
        std::string last_slot_text;  // what that slot holds
    };
    // Backslash, r, backslash, n as four literal characters, not control bytes; the reader must
    // store them unchanged.
    const std::string escape_line = "one\\r\\ntwo";
    const std::vector<Case> cases = {
        {"101 lines", join(set_lines(99)), kUrl + "\n", 99, question(99) + "\n"},
        {"last line without end", join(set_lines(99)) + question(100), kUrl + "\n", 100,
         question(100)},
        {"lines after 102 are not read", join(set_lines(100)) + "extra\r\nmore\r\n", kUrl + "\n",
         100, question(100) + "\n"},
        {"0x1a ends the file", join(set_lines(3)) + "\x1AQ4\r\nQ5\r\n", kUrl + "\n", 3,
         question(3) + "\n"},
        {"escape kept", join({"P", kUrl, escape_line}), kUrl + "\n", 1, escape_line + "\n"},
        {"one line", "Provider\r\n", "", 0, ""},
        {"empty file", "", "", 0, ""},
    };
    for (const Case& c : cases) {
        fill_record_with_markers();
        write_set(c.bytes);
        const ReadResult result = read();
        ASSERT_EQ(outcome(result), kRead) << c.name;
        // result->questions counts the question lines read, and here it equals the last filled
        // slot because slots fill from 1 in order.
        EXPECT_EQ(result->questions, c.last_question) << c.name;
        EXPECT_EQ(record_->provider_url.view(), c.provider_url) << c.name;
        if (c.last_question > 0) {
            EXPECT_EQ(record_->questions[c.last_question].view(), c.last_slot_text) << c.name;
        }
        for (int i = c.last_question + 1; i <= 100; ++i) {
            EXPECT_TRUE(record_->questions[i].empty()) << c.name << " slot " << i;
        }
    }
}

// A 100-question set is read first, then a one-line set; the second reading must clear the address
// and every slot the first one filled.
TEST_F(SetFileTest, ShorterSetAfterALongerOneKeepsNothingOfIt) {
    write_set(join(set_lines(100, "First")));
    ASSERT_EQ(outcome(read()), kRead);
    write_set(join({"Second"}));
    ASSERT_EQ(outcome(read()), kRead);
    EXPECT_EQ(record_->provider_name.view(), "Second\n");
    EXPECT_TRUE(record_->provider_url.empty());
    for (int i = 1; i <= 100; ++i) EXPECT_TRUE(record_->questions[i].empty()) << i;
}

TEST_F(SetFileTest, LongProviderLinesStayInTheirFieldInBothReadings) {
    struct Case {
        std::size_t length;
        std::string full_name;  // full reading, limit 100
        std::string head_name;  // head reading, limit 99
    };
    const auto text = [](std::size_t n) { return std::string(n, 'p'); };
    // The full reading keeps at most 99 bytes and the head reading at most 98, with a line end
    // counting as one byte. 97 bytes plus LF fit both; 98 plus LF fit only the full reading, so
    // the head keeps the 98 bytes without LF. Longer lines are cut to 99 or 98.
    const std::vector<Case> cases = {
        {97, text(97) + "\n", text(97) + "\n"},
        {98, text(98) + "\n", text(98)},
        {99, text(99), text(98)},
        {100, text(99), text(98)},
        {150, text(99), text(98)},
    };
    for (const Case& c : cases) {
        write_set(join(set_lines(100, text(c.length))));
        ASSERT_EQ(outcome(read()), kRead);
        EXPECT_EQ(record_->provider_name.view(), c.full_name) << c.length;
        // These checks show that the cut-off rest of a long provider line is dropped, not carried
        // into the address or the questions.
        EXPECT_EQ(record_->provider_url.view(), kUrl + "\n") << c.length;
        EXPECT_EQ(record_->questions[1].view(), question(1) + "\n") << c.length;
        EXPECT_EQ(record_->questions[100].view(), question(100) + "\n") << c.length;

        const HeadResult h = head();
        ASSERT_EQ(outcome(h), kRead);
        EXPECT_EQ(h->name, c.head_name) << c.length;
        EXPECT_EQ(h->url, kUrl + "\n") << c.length;
    }
}

TEST_F(SetFileTest, HeadReadingHoldsTheAddressTo98Bytes) {
    const std::string long_url = "http://" + std::string(150, 'u');
    write_set(join({"P", long_url, "Q1"}));
    EXPECT_EQ(head()->url, long_url.substr(0, 98));

    const std::string url_98 = "http://" + std::string(91, 'u');
    write_set(join({"P", url_98, "Q1"}));
    EXPECT_EQ(head()->url, url_98);
    write_set(join({"P", url_98.substr(0, 97)}));
    EXPECT_EQ(head()->url, url_98.substr(0, 97) + "\n");
}

TEST_F(SetFileTest, HeadReadingOfShortFilesGivesAnEmptyAddress) {
    // An empty file, a provider line with an end and one without all read successfully with an
    // empty address.
    for (const std::string bytes : {"", "only the provider\r\n", "only the provider"}) {
        write_set(bytes);
        const HeadResult h = head();
        EXPECT_EQ(outcome(h), kRead);
        EXPECT_EQ(h->url, "") << bytes;
    }
}

TEST_F(SetFileTest, OverlongQuestionKeepsWholeCharactersAndLaterQuestionsStay) {
    const std::string a = to_sjis("ア");
    struct Case {
        const char* name;
        std::string line;
        std::string stored;
    };
    // Questions keep at most 999 bytes, and "ア" is two Shift-JIS bytes. With 998 'x' before it,
    // the character would take bytes 999 and 1000, so it is dropped whole and 998 bytes stay. With
    // 997 'x', it takes bytes 998 and 999 and is kept, giving 999 bytes.
    const std::vector<Case> cases = {
        {"fits with its end", std::string(998, 'x'), std::string(998, 'x') + "\n"},
        {"999 bytes", std::string(999, 'x'), std::string(999, 'x')},
        {"cut lands on a lead byte", std::string(998, 'x') + a + "tail", std::string(998, 'x')},
        {"cut behind a character", std::string(997, 'x') + a + "tail", std::string(997, 'x') + a},
        {"5000 bytes", std::string(5000, 'y'), std::string(999, 'y')},
    };
    for (const Case& c : cases) {
        auto lines = set_lines(100);
        lines[2 + 4] = c.line;  // question 5
        write_set(join(lines));
        ASSERT_EQ(outcome(read()), kRead);
        EXPECT_EQ(record_->questions[5].view(), c.stored) << c.name;
        // The rest of a cut line, up to its end, is skipped, so question 6 and the last question
        // still land in their own slots.
        EXPECT_EQ(record_->questions[6].view(), question(6) + "\n") << c.name;
        EXPECT_EQ(record_->questions[100].view(), question(100) + "\n") << c.name;
    }
}

TEST_F(SetFileTest, BinaryJunkIsReadWithinTheFields) {
    std::string junk;
    // A fixed seed makes the same 200000 bytes on every run. Each step is a linear congruential
    // update, and bits 16 to 23 of the state give the byte.
    unsigned state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1103515245 + 12345;
        junk.push_back(static_cast<char>((state >> 16) & 0xFF));
    }
    write_set(junk);
    // Junk must still read successfully. The bounds below are the field limits seen in the
    // long-line tests: 99 and 999 bytes for the full reading, 98 for the head.
    EXPECT_EQ(outcome(read()), kRead);
    EXPECT_LE(record_->provider_name.view().size(), 99u);
    EXPECT_LE(record_->provider_url.view().size(), 99u);
    for (int i = 1; i <= 100; ++i) EXPECT_LE(record_->questions[i].view().size(), 999u);
    const HeadResult h = head();
    EXPECT_EQ(outcome(h), kRead);
    EXPECT_LE(h->name.size(), 98u);
    EXPECT_LE(h->url.size(), 98u);
}

TEST_F(SetFileTest, FilesThatCannotBeOpenedChangeNothing) {
    fill_record_with_markers();
    const fs::path path = set_file_path(set_name_, folder_);
    // The cases build on each other: "folder" makes a directory under the name, then "pipe"
    // removes that empty directory and puts a named pipe in its place.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        {"missing", [] {}},
        {"folder", [&] { fs::create_directory(path); }},
        // A pipe under the name must not block the open waiting for a writer.
        {"pipe", [&] { fs::remove(path), ::mkfifo(path.c_str(), 0600); }},
    };
    for (const auto& [name, make] : cases) {
        make();
        const ReadResult full = read();
        EXPECT_EQ(outcome(full), SetReason::cannot_open) << name;
        EXPECT_FALSE(reason_text(full.error()).empty()) << name;
        expect_markers_kept();
        const HeadResult h = head();
        EXPECT_EQ(outcome(h), SetReason::cannot_open) << name;
    }
    // A name with no file at all fails the same way and also leaves the record as it was.
    record_->set_name = "no such set";
    EXPECT_EQ(outcome(read()), SetReason::cannot_open);
    expect_markers_kept();
}

TEST_F(SetFileTest, UnreadableFileCannotBeOpened) {
    // The test needs the open to be refused by the permission bits, which root is not held to.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const fs::path path = write_set(join(set_lines(100)));
    fs::permissions(path, fs::perms::none);
    fill_record_with_markers();
    EXPECT_EQ(outcome(read()), SetReason::cannot_open);
    expect_markers_kept();
    EXPECT_EQ(outcome(head()), SetReason::cannot_open);
}

TEST_F(SetFileTest, ReadErrorIsReportedWithTheSystemsReason) {
    // Reading the start of the process's own memory fails with EIO, although it
    // opens as a regular file.
    const fs::path path = set_file_path(set_name_, folder_);
    std::error_code error;
    // The link sits under the name set_file_path returns, which, with no file there yet, is the
    // UTF-8 name.
    fs::create_symlink("/proc/self/mem", path, error);
    if (error) GTEST_SKIP() << "no /proc/self/mem to link to";
    const ReadResult result = read();
    // Where this read succeeds there is no read error to check, so the test is skipped rather than
    // failed.
    if (outcome(result) == kRead) GTEST_SKIP() << "/proc/self/mem read without error";
    EXPECT_EQ(outcome(result), SetReason::read_error);
    // The expected text is the system's message for EIO, passed through unchanged by reason_text.
    EXPECT_EQ(reason_text(result.error()), "Input/output error");
    EXPECT_EQ(outcome(head()), SetReason::read_error);
}

TEST_F(SetFileTest, PathPrefersTheUtf8NameAndFallsBackToRawBytes) {
    const std::string title = genres()[0].titles[0];  // holds "ソ", 0x83 0x5C
    const fs::path utf8_path = folder_ / (to_utf8(title) + ".txt");
    const fs::path raw_path = folder_ / (title + ".txt");
    // Three states are checked in turn. With no file, the UTF-8 path is given; with only the raw
    // file, the raw path; once both exist, the UTF-8 one wins.
    EXPECT_EQ(set_file_path(title, folder_), utf8_path);  // neither exists

    write_file(raw_path, join({"Raw", kUrl}));
    EXPECT_EQ(set_file_path(title, folder_), raw_path);
    EXPECT_EQ(raw_path.parent_path(), folder_);  // the 0x5C separates no folders
    record_->set_name = title;
    ASSERT_EQ(outcome(read()), kRead);
    EXPECT_EQ(record_->provider_name.view(), "Raw\n");

    write_file(utf8_path, join({"Utf8", kUrl}));
    EXPECT_EQ(set_file_path(title, folder_), utf8_path);
    ASSERT_EQ(outcome(read()), kRead);
    EXPECT_EQ(record_->provider_name.view(), "Utf8\n");
}

TEST_F(SetFileTest, DefaultFolderIsQMatOfTheCurrentFolder) {
    // The relative q_mat made below current is what the readers without a folder argument find, so
    // the test depends on current being the working folder while it lives.
    const mirevo::test::ScratchFolder current(true);
    fs::create_directory(current / "q_mat");
    write_file(current / "q_mat" / (to_utf8(set_name_) + ".txt"), join(set_lines(1, "Here")));
    const ReadResult result = read_set(*record_);
    const HeadResult h = read_set_head(set_name_);
    ASSERT_EQ(outcome(result), kRead);
    EXPECT_EQ(record_->provider_name.view(), "Here\n");
    EXPECT_EQ(h->url, kUrl + "\n");
}

// q_mat of the current folder, then the user's data folder, then each of the
// desktop's data folders, then the installed one: the first that holds the
// set's file wins.
TEST_F(SetFileTest, SetsAreLookedForInTheCurrentThenTheDataFolders) {
    const mirevo::test::ScratchFolder current(true);
    const mirevo::test::EnvironmentVariable home("XDG_DATA_HOME", (current / "home").string());
    const mirevo::test::EnvironmentVariable dirs(
        "XDG_DATA_DIRS",
        (current / "a").string() + ":relative/ignored:" + (current / "b").string());
    // The relative entry of XDG_DATA_DIRS is absent from the expected list, and the absolute
    // entries keep their order.
    const std::vector<fs::path> folders{"q_mat", current / "home/mirevo/q_mat",
                                        current / "a/mirevo/q_mat", current / "b/mirevo/q_mat"};
    // Last, the sets installed with the program, which no test writes into.
    std::vector<fs::path> searched = folders;
    searched.push_back(mirevo::places::installed_data_dir() / "mirevo/q_mat");
    ASSERT_EQ(mirevo::places::set_folders(), searched);

    const std::string file_name = to_utf8(set_name_) + ".txt";
    const ReadResult missing = read_set(*record_);
    EXPECT_EQ(outcome(missing), SetReason::cannot_open);
    // The error lists every path tried, one per folder with the installed one included. The
    // relative q_mat appears as an absolute path under current.
    ASSERT_EQ(missing.error().searched.size(), 5u);
    EXPECT_EQ(missing.error().searched[0], current.path() / "q_mat" / file_name);
    EXPECT_EQ(missing.error().searched[3], folders[3] / file_name);
    EXPECT_EQ(read_set_head(set_name_).error().searched, missing.error().searched);

    // Folders are filled from the farthest to the nearest. i-- > 0 tests before decrementing, so
    // the body sees 3, 2, 1, 0 and the unsigned index never wraps; each new file must win over
    // those written before.
    for (std::size_t i = folders.size(); i-- > 0;) {  // each nearer folder takes over
        fs::create_directories(folders[i]);
        write_file(folders[i] / file_name, join(set_lines(1, "From " + std::to_string(i))));
        ASSERT_EQ(outcome(read_set(*record_)), kRead);
        EXPECT_EQ(record_->provider_name.view(), "From " + std::to_string(i) + "\n");
        EXPECT_EQ(read_set_head(set_name_).value().name, "From " + std::to_string(i) + "\n");
        EXPECT_EQ(find_set_file(set_name_, folders), folders[i] / file_name);
    }
}

// A file that ends line 102 within kSetFileBudget reads as any other; one
// that does not is refused before the record is touched, however it is read.
TEST_F(SetFileTest, FileNotReachingLine102WithinTheBudgetIsRefused) {
    const std::size_t budget = kSetFileBudget;
    const std::string lines = join(set_lines(100));
    // 102 lines whose question 100 is padded so that the file's last byte,
    // the end of line 102, is its byte number `size`.
    const auto ending_at = [](std::size_t size, const std::string& line_end) {
        auto padded = set_lines(100);
        // Pads the last question by the bytes missing up to `size`, so the joined file is exactly
        // `size` bytes. `size` must not be below the unpadded length, or the unsigned subtraction
        // wraps.
        padded.back() += std::string(size - join(padded, line_end).size(), 'x');
        return join(padded, line_end);
    };
    // Ten lines, then an eleventh without a line end up to `size` bytes.
    const auto short_set_of = [](std::size_t size) {
        const std::string ten = join(set_lines(8));
        return ten + std::string(size - ten.size(), 'z');
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool refused;
    };
    const std::vector<Case> cases = {
        {"CR LF of line 102 ends the budget", ending_at(budget, "\r\n"), false},
        {"LF of line 102 ends the budget", ending_at(budget, "\n"), false},
        {"CR the budget's last byte, LF behind it", ending_at(budget + 1, "\r\n"), true},
        {"LF one byte behind the budget", ending_at(budget + 1, "\n"), true},
        {"a long tail behind line 102", lines + std::string(budget + 10, 't'), false},
        {"eleven lines, the file ending with the budget", short_set_of(budget), false},
        {"eleven lines, one byte more", short_set_of(budget + 1), true},
        {"a first line larger than the budget", std::string(budget + 1, 'p') + "\n" + lines, true},
    };
    for (const Case& c : cases) {
        const std::optional<SetReason> expected = c.refused ? SetReason::too_large : kRead;
        fill_record_with_markers();
        const ReadResult bytes = read_set_bytes(*record_, c.bytes);
        EXPECT_EQ(outcome(bytes), expected) << c.name;
        if (c.refused) {
            EXPECT_NE(reason_text(bytes.error()).find("16 MiB"), std::string::npos)
                << reason_text(bytes.error());
            expect_markers_kept();
        } else {
            EXPECT_EQ(record_->provider_name.view(), "Provider\n") << c.name;
        }
        write_set(c.bytes);
        fill_record_with_markers();
        EXPECT_EQ(outcome(read()), expected) << c.name;
        if (c.refused) expect_markers_kept();
    }
    // Only the head reading's two lines count for it.
    EXPECT_EQ(outcome(read_set_head_bytes(cases[3].bytes)), kRead);  // LF behind
    const HeadResult refused = read_set_head_bytes(cases.back().bytes);
    EXPECT_EQ(outcome(refused), SetReason::too_large);
}

TEST_F(SetFileTest, LongTailBehindLine102IsNeverRead) {
    const fs::path path = write_set(join(set_lines(100)));
    fs::resize_file(path, fs::file_size(path) + (std::uintmax_t{1} << 30));  // sparse
    const ReadResult result = read();
    ASSERT_EQ(outcome(result), kRead);
    EXPECT_EQ(result->questions, 100);
    EXPECT_EQ(record_->questions[100].view(), question(100) + "\n");
}

TEST_F(SetFileTest, HugeFileWithoutLineEndsIsRefusedAsTooLarge) {
    const fs::path path = write_set("");
    fs::resize_file(path, std::uintmax_t{64} << 20);  // sparse: 64 MiB of NUL bytes
    fill_record_with_markers();
    const ReadResult result = read();
    EXPECT_EQ(outcome(result), SetReason::too_large);
    EXPECT_EQ(reason_text(result.error()),
              "the set file is larger than any set file (16 MiB read without reaching question "
              "100)");
    expect_markers_kept();
    EXPECT_EQ(outcome(head()), SetReason::too_large);
}

// Anything named like the set's file that is not a regular file is passed
// over, so a good file in a later folder is still found, and named in `skipped`.
TEST_F(SetFileTest, FoldersPipesAndDevicesUnderTheNameArePassedOver) {
    const mirevo::test::ScratchFolder current(true);
    const mirevo::test::EnvironmentVariable home("XDG_DATA_HOME", (current / "home").string());
    const mirevo::test::EnvironmentVariable dirs("XDG_DATA_DIRS", (current / "a").string());
    const fs::path first = current / "q_mat";
    const fs::path second = current / "home/mirevo/q_mat";
    const fs::path third = current / "a/mirevo/q_mat";
    // Three folders in search order: the current q_mat, the data-home one, then the one from
    // XDG_DATA_DIRS.
    for (const fs::path& folder : {first, second, third}) fs::create_directories(folder);
    const std::string title = genres()[0].titles[0];  // its raw name differs from the UTF-8 one
    record_->set_name = title;
    const auto utf8_name = [&](const fs::path& folder) {
        return folder / (to_utf8(title) + ".txt");
    };
    const fs::path raw_in_first = first / (title + ".txt");

    // The first folder holds a directory under the UTF-8 name and a named pipe under the raw name,
    // and the second holds a link to a device. The first regular file is therefore the linked one
    // in the third folder.
    fs::create_directory(utf8_name(first));
    ASSERT_EQ(::mkfifo(raw_in_first.c_str(), 0600), 0);
    fs::create_symlink("/dev/null", utf8_name(second));
    write_file(current / "elsewhere.txt", join(set_lines(100, "Good")));
    fs::create_symlink(current / "elsewhere.txt", utf8_name(third));  // a link to a file counts
    // Paths are listed as the lookup tries them: in each folder the UTF-8 name before the raw one,
    // with the first folder relative as set_folders gives it. The third folder's link leads to a
    // regular file and is not listed.
    const std::vector<fs::path> skipped = {fs::path("q_mat") / (to_utf8(title) + ".txt"),
                                           fs::path("q_mat") / (title + ".txt"), utf8_name(second)};

    const SetLookup lookup = look_up_set(title, mirevo::places::set_folders());
    EXPECT_EQ(lookup.file, utf8_name(third));
    EXPECT_EQ(lookup.skipped, skipped);
    EXPECT_EQ(find_set_file(title, mirevo::places::set_folders()), utf8_name(third));

    const ReadResult result = read_set(*record_);
    ASSERT_EQ(outcome(result), kRead) << reason_text(result.error());
    EXPECT_EQ(record_->provider_name.view(), "Good\n");
    EXPECT_EQ(result->questions, 100);
    EXPECT_EQ(result->skipped, skipped);
    const HeadResult h = read_set_head(title);
    ASSERT_EQ(outcome(h), kRead);
    EXPECT_EQ(h->name, "Good\n");
    EXPECT_EQ(h->skipped, skipped);

    // Given the first folder alone, neither name is a set file.
    EXPECT_EQ(set_file_path(title, first), utf8_name(first));
    const ReadResult only_first = read_set(*record_, first);
    EXPECT_EQ(outcome(only_first), SetReason::cannot_open);
    // Both names in the folder are listed, and the failed reading leaves the record holding the
    // "Good" set from the earlier reading.
    EXPECT_EQ(only_first.error().skipped, (std::vector<fs::path>{utf8_name(first), raw_in_first}));
    EXPECT_EQ(record_->provider_name.view(), "Good\n");

    // A regular file under the raw name beside the folder under the UTF-8 one is read.
    fs::remove(raw_in_first);
    write_file(raw_in_first, join(set_lines(1, "Raw")));
    EXPECT_EQ(set_file_path(title, first), raw_in_first);
    ASSERT_EQ(outcome(read_set(*record_)), kRead);
    EXPECT_EQ(record_->provider_name.view(), "Raw\n");
}

// The readers of bytes follow the same rules as those of files: the same
// record, byte for byte, the same head and the same count of questions.
TEST_F(SetFileTest, BytesReadersGiveWhatThePathReadersGive) {
    const std::string long_line(5000, 'y');
    std::vector<std::string> with_long = set_lines(100, std::string(150, 'p'));
    with_long[6] = long_line;
    // The fixtures cover CR LF, LF with an unended tail, long lines, a 0x1A stop, lone CR bytes,
    // one unended line, an empty file, and a first line of 300000 bytes far beyond the provider
    // limit.
    const std::vector<std::string> fixtures = {
        join(set_lines(100)),
        join(set_lines(100), "\n") + "tail",
        join(with_long),
        join(set_lines(3)) + "\x1AQ4\r\n",
        "a\rb\r\nc\r",
        "one line",
        "",
        std::string(300000, '\xA0') + "\r\n" + join(set_lines(5)),
    };
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        write_set(fixtures[i]);
        fill_record_with_markers();
        const ReadResult from_path = read();
        // Copies the record after the file reading and before the markers are refilled, because
        // the bytes reading writes into the same record_.
        const auto path_record = std::make_unique<WizardRecord>(*record_);
        fill_record_with_markers();
        const ReadResult from_bytes = read_set_bytes(*record_, fixtures[i]);
        ASSERT_EQ(outcome(from_bytes), outcome(from_path)) << i;
        if (from_bytes) {
            EXPECT_EQ(from_bytes->questions, from_path->questions) << i;
        }
        // Whole-record equality also covers slot 0 and every byte of each field, not only the
        // fields checked elsewhere.
        EXPECT_TRUE(*record_ == *path_record) << i;

        const HeadResult head_of_path = head();
        const HeadResult head_of_bytes = read_set_head_bytes(fixtures[i]);
        ASSERT_EQ(outcome(head_of_bytes), outcome(head_of_path)) << i;
        if (!head_of_bytes) continue;
        EXPECT_EQ(head_of_bytes->name, head_of_path->name) << i;
        EXPECT_EQ(head_of_bytes->url, head_of_path->url) << i;
    }
}

}  // namespace
