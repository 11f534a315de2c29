// Drafts of a pass: the file that comes back byte for byte and refuses
// anything but a whole draft, the store that holds each pass's draft without
// following links or losing the earlier draft, and the saver that writes the
// newest draft off the caller's thread.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "drafts/draft.h"
#include "drafts/draft_format.h"
#include "drafts/draft_saver.h"
#include "drafts/draft_store.h"
#include "files/system_calls.h"
#include "record/answer_form.h"
#include "support/support.h"

namespace mirevo::drafts {

// Enough of a draft to tell two apart in a failure message.
void PrintTo(const Draft& draft, std::ostream* out) {
    *out << "{question " << draft.question << ", set " << draft.set_name.size() << " bytes";
    // Slot 0 is never used, so the loop covers 1 to kQuestionCount; each answer is cut to 20 bytes
    // to keep a failure message readable.
    for (int slot = 1; slot <= kQuestionCount; ++slot) {
        const std::string& answer = draft.answers[std::size_t(slot)];
        if (!answer.empty()) *out << ", " << slot << ": \"" << answer.substr(0, 20) << "\"";
    }
    *out << "}";
}

namespace {

// How decoding ends: the reason it refuses the bytes, or nothing for a sound draft.
std::optional<DecodeError> refusal(std::string_view bytes) {
    // A Decoded converts to true for a sound draft; only a failed decode has a reason() to report.
    const Decoded decoded = decode(bytes);
    if (decoded) return std::nullopt;
    return decoded.reason();
}

// Named so that the case tables below read as "expect a sound draft" rather than a bare nullopt.
const std::optional<DecodeError> sound_draft = std::nullopt;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ScratchFolder;
using Names = std::set<std::string>;

// 0 for a draft saved or removed, else the errno of the failure.
int errno_of(const DraftStatus& status) {
    // A DraftStatus converts to true on success; on failure its error carries the errno of the
    // call that failed.
    return status ? 0 : status.error().sys_errno;
}

// Covers what a round trip can get wrong: Shift-JIS text, a CR LF inside an answer, an embedded
// NUL, an answer that ends in a newline, a full 999-byte answer in the last slot, and a
// fingerprint with its high bit set.
Draft sample_draft() {
    Draft draft;
    draft.set_name = test::sjis("詩人さんに１００の質問");
    draft.question = 56;
    draft.design = test::sjis("テンプレ2(緑版)");
    draft.edition = "2024";
    draft.page = "/home/user/ページ/自己紹介.html";
    draft.questions_fingerprint = 0xfedcba9876543210ULL;
    draft.profile = {"みお", "文学部の二年生です。", "https://example.com/mio/page.html"};
    draft.answers[1] = test::sjis("一行目\r\n二行目");
    draft.answers[2] = std::string("NUL\0inside", 10);
    draft.answers[55] = "end\n";
    draft.answers[100] = std::string(999, 'x');
    return draft;
}

// A draft told apart from others by its first answer.
Draft numbered(int number) {
    // Only set_name and answer 1 are filled, so drafts made here differ from each other in answer
    // 1 alone.
    Draft draft;
    draft.set_name = "numbered";
    draft.answers[1] = std::to_string(number);
    return draft;
}

// The draft the previous version left in tests/data/drafts/version-1-draft.
Draft version_1_fixture() {
    // Must match the fixture file field by field; edition, page and fingerprint keep their
    // defaults because that format has no lines for them.
    Draft draft;
    draft.set_name = test::sjis("大学生に100の質問");
    draft.question = 7;
    draft.answers[1] = "first answer";
    draft.answers[2] = "two\r\nlines";
    draft.answers[6] = test::sjis("答え");
    return draft;
}

// MIREVO_TEST_DATA is supplied by the build and points at the folder of test data.
const fs::path kVersion1Fixture = fs::path(MIREVO_TEST_DATA) / "drafts/version-1-draft";

// `lines` with the end line a sound draft has, so that only what the lines
// hold can be wrong.
std::string checksummed(std::string_view lines) {
    // A 64-bit FNV-1a hash (offset basis, then XOR each byte and multiply by the prime) over all
    // the lines. The "sound" case below proves decode accepts this end line, so any refusal built
    // with it comes from the content, not the checksum.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char byte : lines) {
        hash ^= byte;
        hash *= 0x100000001b3ULL;
    }
    // 32 bytes is more than enough: "end " plus at most 16 hex digits, a newline and the NUL come
    // to 22.
    char end[32] = {};
    std::snprintf(end, sizeof end, "end %llx\n", static_cast<unsigned long long>(hash));
    return std::string(lines) + end;
}

mode_t mode_of(const fs::path& path) {
    struct stat info {};
    // lstat reports a symbolic link as itself rather than its target; a path that cannot be read
    // gives 0, which equals no mode any check expects.
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// A store over a folder of the test's own, made by the store as it would make
// the user's.
struct StoreFixture {
    ScratchFolder scratch;
    // The store's folder lies two levels below the scratch folder and does not exist yet, so the
    // store has to make it itself.
    Store store{scratch / "state/mirevo"};

    const fs::path& folder() const { return store.folder(); }

    Held create() const {
        // Throwing instead of returning an empty hold means a failed create stops the test at
        // once, with the errno spelled out.
        Result<Held, DraftReason> held = store.create();
        if (!held) {
            throw std::runtime_error(std::string("create: ") +
                                     std::strerror(held.error().sys_errno));
        }
        return std::move(held).value();
    }

    // A file in the store's folder, as an earlier program or someone else left it.
    void put(const std::string& name, std::string_view bytes) const {
        // Folders are made first because a test may put files before the store has made its
        // folder.
        fs::create_directories(folder());
        test::write_file(folder() / name, bytes);
    }
};

// --- The seam -----------------------------------------------------------------

// Puts `table` in place of the system calls for as long as it lives.
class CallsInPlace final {
public:
    // The table is copied into the guard, so the address handed to set_calls stays valid for the
    // guard's whole life, whatever happens to the caller's table.
    explicit CallsInPlace(const files::SystemCalls& table) : table_(table) {
        files::set_calls(&table_);
    }
    // Hands set_calls nullptr when the guard ends, so no later test runs with these calls.
    ~CallsInPlace() { files::set_calls(nullptr); }
    // Copying is forbidden because a copy's table would live at another address, and each copy's
    // destructor would hand over nullptr again.
    CallsInPlace(const CallsInPlace&) = delete;
    CallsInPlace& operator=(const CallsInPlace&) = delete;

private:
    files::SystemCalls table_;
};

// Atomic because the saver's thread may call a failing function while the test thread sets the
// value.
std::atomic<int> g_error{0};  // what the failing calls set errno to

ssize_t failing_write(int, const void*, size_t) {
    errno = g_error;
    return -1;
}
int failing_fsync(int) {
    errno = g_error;
    return -1;
}
int failing_rename(const char*, const char*) {
    errno = g_error;
    return -1;
}
int failing_unlink(const char*) {
    errno = g_error;
    return -1;
}

// Starts from the real calls so only the call that put_in replaces fails; the errno is stored
// before the table is returned and used.
files::SystemCalls failing(int error, void (*put_in)(files::SystemCalls&)) {
    g_error = error;
    files::SystemCalls table = files::real_calls();
    put_in(table);
    return table;
}

// A slow disk that tells what was written: every fsync takes 20 ms, and first
// waits while the gate is shut, so a save can be held in progress.
struct SlowDisk {
    std::mutex mutex;
    // The condition variable wakes fsync calls waiting at a shut gate once set_gate opens it.
    std::condition_variable opened;
    bool gate_open = true;
    std::vector<std::string> writes;  // the bytes of each write, in order
};
SlowDisk g_disk;

// Records only the bytes the real write took. written() decodes each record as a whole draft, so a
// save that used more than one write would show up as "(not a whole draft)".
ssize_t recording_write(int fd, const void* bytes, size_t size) {
    const ssize_t written = files::real_calls().write(fd, bytes, size);
    if (written > 0) {
        const std::lock_guard lock(g_disk.mutex);
        g_disk.writes.emplace_back(static_cast<const char*>(bytes), std::size_t(written));
    }
    return written;
}

// The wait comes before the 20 ms sleep, so a shut gate holds a save between writing and syncing.
// Drafts handed in meanwhile then pile up behind it.
int slow_fsync(int fd) {
    {
        std::unique_lock lock(g_disk.mutex);
        g_disk.opened.wait(lock, [] { return g_disk.gate_open; });
    }
    std::this_thread::sleep_for(20ms);
    return files::real_calls().fsync(fd);
}

class SlowDiskInPlace final {
public:
    // table() runs before calls_ is built, so the record is empty and the gate open before any
    // call is replaced.
    SlowDiskInPlace() : calls_(table()) {}
    // Opening the gate on the way out releases any save still held at fsync; calls_ is destroyed
    // after this body runs, so the real calls come back only after that.
    ~SlowDiskInPlace() { set_gate(true); }

    void set_gate(bool open) {
        {
            const std::lock_guard lock(g_disk.mutex);
            g_disk.gate_open = open;
        }
        g_disk.opened.notify_all();
    }

    // The first answer of each draft written, in the order they reached the disk.
    std::vector<std::string> written() const {
        const std::lock_guard lock(g_disk.mutex);
        std::vector<std::string> numbers;
        for (const std::string& bytes : g_disk.writes) {
            const Decoded draft = decode(bytes);
            numbers.push_back(draft ? draft->answers[1] : "(not a whole draft)");
        }
        return numbers;
    }

private:
    // Static because it runs in the member initialiser, before the object's own members exist.
    static files::SystemCalls table() {
        const std::lock_guard lock(g_disk.mutex);
        g_disk.writes.clear();
        g_disk.gate_open = true;
        files::SystemCalls calls = files::real_calls();
        calls.write = recording_write;
        calls.fsync = slow_fsync;
        return calls;
    }

    CallsInPlace calls_;
};

// --- The file -----------------------------------------------------------------

TEST(DraftFormat, RoundTripsEveryField) {
    // Fills each field up to the size the refusal cases below show as the largest accepted:
    // set_name 1000, design 18, answers 999 and profile name 480. Answers and typed texts made of
    // newlines check that line ends inside a value never break the length-prefixed framing.
    Draft largest;
    largest.set_name = std::string(1000, 's');
    largest.question = 100;
    largest.design = std::string(18, 'd');
    largest.edition = std::string(4096, 'e');
    largest.page = std::string(4096, 'p');
    largest.questions_fingerprint = ~0ULL;
    largest.profile = {std::string(480, 'n'), std::string(480, 'b'), std::string(1000, 'u')};
    for (auto& answer : largest.answers) answer = std::string(999, '\n');
    // Slot 0 of answers and typed is unused, so it stays empty for the comparison to hold.
    largest.answers[0].clear();
    for (auto& typed : largest.typed) typed = std::string(2997, '\n');
    largest.typed[0].clear();

    // Tries the sample, an empty default draft and the largest draft; each must decode back equal.
    for (const Draft& saved : {sample_draft(), Draft{}, largest}) {
        const Decoded read = decode(encode(saved));
        ASSERT_TRUE(read) << testing::PrintToString(saved);
        EXPECT_EQ(*read, saved);
    }
}

TEST(DraftFormat, RefusesWhatIsNotAWholeDraft) {
    const std::string whole = encode(sample_draft());
    std::string changed = whole;
    // The first "end\n" is the text of answer 55 in the sample; the checksum line has a space
    // after "end", so the search never lands there.
    changed[changed.find("end\n") + 1] = 'E';  // an answer's byte, checksum unchanged
    std::string out_of_range = whole;
    // Replaces the 11 bytes of "question 56" with "question 101", one past the highest question.
    out_of_range.replace(out_of_range.find("question 56"), 11, "question 101");

    const struct {
        const char* name;
        std::string bytes;
        DecodeError error;
    } cases[] = {
        {"empty", "", DecodeError::not_a_draft},
        {"another file", "<HTML>\r\n", DecodeError::not_a_draft},
        {"newer version",
         "mirevo-draft " + std::to_string(kFormatVersion + 1) + "\nwhatever follows\n",
         DecodeError::newer_version},
        {"cut short", whole.substr(0, whole.size() / 2), DecodeError::damaged},
        {"no end line", whole.substr(0, whole.find("end ")), DecodeError::damaged},
        {"last byte gone", whole.substr(0, whole.size() - 1), DecodeError::damaged},
        {"a byte changed", changed, DecodeError::damaged},
        {"question out of range", out_of_range, DecodeError::damaged},
        {"bytes after the end", whole + "x", DecodeError::damaged},
        {"zeros of a torn write", std::string(4096, '\0'), DecodeError::not_a_draft},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.bytes), c.error) << c.name;
}

// With a right checksum, only the bounds of what the lines hold refuse them.
TEST(DraftFormat, ChecksWhatTheLinesHoldEvenWithARightChecksum) {
    // A version-2 draft without its end line: a header, then for each field a name and byte length
    // on one line and the bytes on the next, the fingerprint in hex, and "answer <slot> <length>"
    // records.
    const std::string sound =
        "mirevo-draft 2\nset 3\nabc\nquestion 5\ndesign 0\n\nedition 0\n\npage 0\n\n"
        "questions 1f\nanswer 1 2\nok\nanswer 4 1\nb\n";
    // Replaces only the first match and appends a fresh checksum, so each case's refusal comes
    // from what the lines hold.
    const auto with = [&](std::string_view from, const std::string& to) {
        std::string lines = sound;
        lines.replace(lines.find(from), from.size(), to);
        return checksummed(lines);
    };
    const std::string answers = "answer 1 2\nok\nanswer 4 1\nb\n";
    const std::string profile = "name 6\nみお\nbio 0\n\nurl 0\n\n";
    // 13 is the length of "questions 1f\n", so the profile lines go right after the fingerprint
    // line.
    const auto version_3 = [&](const std::string& profile_lines) {
        std::string lines = sound;
        lines.replace(0, std::string_view("mirevo-draft 2").size(), "mirevo-draft 3");
        lines.replace(lines.find("questions 1f\n") + 13, 0, profile_lines);
        return lines;
    };
    const auto replaced_in = [](std::string lines, std::string_view from, const std::string& to) {
        lines.replace(lines.find(from), from.size(), to);
        return lines;
    };
    // Builds on version 3 with the profile, so a version-4 draft differs from it only in the
    // header and its answer records.
    const auto version_4 = [&](const std::string& answer_lines) {
        std::string lines = version_3(profile);
        lines.replace(0, std::string_view("mirevo-draft 3").size(), "mirevo-draft 4");
        return replaced_in(lines, answers, answer_lines);
    };

    const struct {
        const char* name;
        std::string bytes;
        std::optional<DecodeError> error;
    } cases[] = {
        {"sound", checksummed(sound), sound_draft},
        {"answer of 999 bytes", with(answers, "answer 1 999\n" + std::string(999, 'a') + "\n"),
         sound_draft},
        {"design of 18 bytes", with("design 0\n\n", "design 18\n" + std::string(18, 'd') + "\n"),
         sound_draft},
        {"question 100", with("question 5", "question 100"), sound_draft},
        {"version 0", with("mirevo-draft 2", "mirevo-draft 0"), DecodeError::damaged},
        {"question 0", with("question 5", "question 0"), DecodeError::damaged},
        {"question 101", with("question 5", "question 101"), DecodeError::damaged},
        {"question -1", with("question 5", "question -1"), DecodeError::damaged},
        {"answer 0", with("answer 1 2", "answer 0 2"), DecodeError::damaged},
        {"answer 101", with("answer 4 1", "answer 101 1"), DecodeError::damaged},
        {"answers out of order", with(answers, "answer 4 1\nb\nanswer 1 2\nok\n"),
         DecodeError::damaged},
        {"an answer twice", with(answers, "answer 4 1\nb\nanswer 4 1\nc\n"), DecodeError::damaged},
        {"answer of 1000 bytes", with(answers, "answer 1 1000\n" + std::string(1000, 'a') + "\n"),
         DecodeError::damaged},
        {"design of 19 bytes", with("design 0\n\n", "design 19\n" + std::string(19, 'd') + "\n"),
         DecodeError::damaged},
        {"title of 1001 bytes", with("set 3\nabc", "set 1001\n" + std::string(1001, 't')),
         DecodeError::damaged},
        {"length short of the line end", with("answer 1 2", "answer 1 1"), DecodeError::damaged},
        {"fingerprint not hex", with("questions 1f", "questions xyz"), DecodeError::damaged},
        {"fingerprint missing", with("questions 1f\n", ""), DecodeError::damaged},
        {"version 2 without an edition", with("edition 0\n\n", ""), DecodeError::damaged},
        {"version 3 with a profile", checksummed(version_3(profile)), sound_draft},
        {"version 3 without a profile", with("mirevo-draft 2", "mirevo-draft 3"),
         DecodeError::damaged},
        {"version 2 with a profile", with("questions 1f\n", "questions 1f\n" + profile),
         DecodeError::damaged},
        {"version 4 with an answer as typed",
         checksummed(version_4("answer 1 2\nok\ntyped 1 3\nok!\nanswer 4 1\nb\n")), sound_draft},
        {"version 4 with a typed text of another answer",
         checksummed(version_4("answer 1 2\nok\ntyped 4 3\nok!\nanswer 4 1\nb\n")),
         DecodeError::damaged},
        {"version 4 with a typed text before its answer",
         checksummed(version_4("typed 1 3\nok!\nanswer 1 2\nok\nanswer 4 1\nb\n")),
         DecodeError::damaged},
        {"version 3 with a typed text",
         checksummed(replaced_in(version_3(profile), answers,
                                 "answer 1 2\nok\ntyped 1 3\nok!\nanswer 4 1\nb\n")),
         DecodeError::damaged},
        {"a name longer than any typed",
         checksummed(version_3("name 481\n" + std::string(481, 'n') + "\nbio 0\n\nurl 0\n\n")),
         DecodeError::damaged},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.bytes), c.error) << c.name;
}

TEST(DraftFormat, ReadsTheDraftThePreviousVersionLeft) {
    // Checked first, so a fixture replaced by a newer format fails here with a clear message
    // rather than in the comparison.
    const std::string bytes = test::read_file(kVersion1Fixture);
    ASSERT_TRUE(bytes.starts_with("mirevo-draft 1\n")) << kVersion1Fixture;
    const Decoded draft = decode(bytes);
    ASSERT_TRUE(draft);
    EXPECT_EQ(*draft, version_1_fixture());  // no edition, page or fingerprint
}

// --- The draft of a record ------------------------------------------------------

TEST(DraftOfARecord, CarriesWhatAPassNeedsBothWays) {
    WizardRecord record;
    record.set_name = test::sjis("詩人さんに１００の質問");
    record.q_no = 56;
    record.design.assign(test::sjis("テンプレ2(緑版)"));
    record.answers[1].assign(test::sjis("一行目\r\n二行目"));
    record.answers[100].assign(std::string(999, 'x'));
    record.questions[1].assign("what is your name?");
    // The bio holds 〜, a character whose Shift-JIS bytes give back another; the profile travels as
    // given, unconverted.
    record.profile = {"みお", "〜文学部〜", "https://example.com/mio/"};

    const Draft draft = draft_of(record);
    EXPECT_EQ(draft.profile, record.profile);
    EXPECT_EQ(draft.set_name, record.set_name);
    EXPECT_EQ(draft.question, 56);
    EXPECT_EQ(draft.design, record.design.view());
    EXPECT_EQ(draft.answers[1], record.answers[1].view());
    EXPECT_EQ(draft.answers[100], record.answers[100].view());
    EXPECT_EQ(draft.answers[2], "");
    // The fingerprint in the draft is the one computed from the record's set, so a resume can tell
    // whether the questions are still the same.
    EXPECT_EQ(draft.questions_fingerprint, questions_fingerprint(record));

    WizardRecord resumed;
    // A stale answer in slot 2 must be overwritten with the draft's empty answer, which the loop
    // below checks for every slot.
    resumed.answers[2].assign("left from an earlier pass");
    resumed.questions[1].assign("what is your name?");
    put_into(draft, resumed);
    EXPECT_EQ(resumed.set_name, record.set_name);
    EXPECT_EQ(resumed.q_no, 56);
    EXPECT_EQ(resumed.design.view(), record.design.view());
    EXPECT_EQ(resumed.profile, record.profile);
    for (int slot = 1; slot <= kQuestionCount; ++slot) {
        EXPECT_EQ(resumed.answers[slot].view(), record.answers[slot].view()) << slot;
    }

    // An answer as typed (〜, where the bytes give back ～) comes back as typed,
    // through the draft's bytes too; where the bytes give it back, none is kept.
    set_answer(record, 3, "波〜\n線");
    set_answer(record, 4, "ふつうの答え😀");
    const Draft typed = draft_of(record);
    EXPECT_EQ(typed.typed[3], "波〜\n線");
    // Slot 4's bytes give back the typed text, so no separate typed copy is stored and the field
    // stays empty.
    EXPECT_EQ(typed.typed[4], "");
    const Decoded typed_decoded = decode(encode(typed));
    ASSERT_TRUE(typed_decoded);
    EXPECT_EQ(*typed_decoded, typed);
    put_into(*typed_decoded, resumed);
    EXPECT_EQ(typed_answer(resumed, 3), "波〜\n線");
    EXPECT_EQ(typed_answer(resumed, 4), "ふつうの答え😀");

    // The question is clamped into 1 to 100: 0 and -5 become 1, 101 becomes 100, and 100 stays.
    for (const auto& [q_no, question] : {std::pair{0, 1}, {-5, 1}, {101, 100}, {100, 100}}) {
        record.q_no = q_no;
        EXPECT_EQ(draft_of(record).question, question) << q_no;
    }
}

// The edition goes into the draft by name ("" is the classic page, as in every
// draft from before the editions) and comes back; one this version does not
// know is the classic page. noindex is a setting, never part of a draft.
TEST(DraftOfARecord, CarriesTheEdition) {
    WizardRecord record;
    EXPECT_EQ(draft_of(record).edition, "");
    record.edition = Edition::modern;
    // noindex is set here only to show, after put_into, that it did not travel in the draft.
    record.noindex = true;
    const Draft modern = draft_of(record);
    EXPECT_EQ(modern.edition, "modern");

    WizardRecord resumed;
    put_into(modern, resumed);
    EXPECT_EQ(resumed.edition, Edition::modern);
    EXPECT_FALSE(resumed.noindex);
    // An empty name, "classic", an unknown name and a different case all give the classic edition.
    for (const char* name : {"", "classic", "future", "Modern"}) {
        Draft draft = modern;
        draft.edition = name;
        put_into(draft, resumed);
        EXPECT_EQ(resumed.edition, Edition::classic) << name;
    }

    // Through the draft's bytes as well.
    const Decoded decoded = decode(encode(modern));
    ASSERT_TRUE(decoded);
    put_into(*decoded, resumed);
    EXPECT_EQ(resumed.edition, Edition::modern);
}

TEST(DraftOfARecord, PuttingBackKeepsTheRecordsLimits) {
    Draft draft;
    draft.answers[1] = std::string(1200, 'a');
    // 998 bytes plus a two-byte character make 1000; cutting to 999 would split the character, so
    // only 998 bytes are kept.
    draft.answers[2] = std::string(998, 'a') + test::sjis("答");  // would end mid-character
    draft.design = std::string(30, 'd');
    WizardRecord record;
    put_into(draft, record);
    EXPECT_EQ(record.answers[1].view(), std::string(999, 'a'));
    EXPECT_EQ(record.answers[2].view(), std::string(998, 'a'));
    EXPECT_EQ(record.design.view(), std::string(18, 'd'));
}

// The fingerprint follows the set (its provider and questions), not the pass.
TEST(DraftOfARecord, TheFingerprintChangesWithTheSetOnly) {
    WizardRecord base;
    base.provider_name.assign("provider");
    base.provider_url.assign("http://example.com/");
    for (int slot = 1; slot <= kQuestionCount; ++slot) {
        base.questions[slot].assign("question " + std::to_string(slot));
    }
    const std::uint64_t fingerprint = questions_fingerprint(base);
    // A nonzero fingerprint shows the hash ran over the filled set rather than returning a
    // default.
    EXPECT_NE(fingerprint, 0u);

    const struct {
        const char* name;
        void (*change)(WizardRecord&);
        bool changes;
    } cases[] = {
        {"a question", [](WizardRecord& r) { r.questions[100].assign("question 100?"); }, true},
        {"the provider", [](WizardRecord& r) { r.provider_name.assign("Provider"); }, true},
        {"the provider's address", [](WizardRecord& r) { r.provider_url.assign("http://x/"); },
         true},
        {"a byte moved between texts",
         [](WizardRecord& r) {
             r.provider_name.assign("provide");
             r.provider_url.assign("rhttp://example.com/");
         },
         true},
        {"two questions swapped",
         [](WizardRecord& r) {
             r.questions[1].assign("question 2");
             r.questions[2].assign("question 1");
         },
         true},
        {"an answer", [](WizardRecord& r) { r.answers[1].assign("mine"); }, false},
        {"the design and question",
         [](WizardRecord& r) {
             r.design.assign("design");
             r.q_no = 9;
         },
         false},
    };
    for (const auto& c : cases) {
        WizardRecord record = base;
        c.change(record);
        // Each case starts from a fresh copy of base; changes to the set must move the
        // fingerprint, and changes to a pass must not.
        EXPECT_EQ(questions_fingerprint(record) != fingerprint, c.changes) << c.name;
    }
}

// --- The store ------------------------------------------------------------------

TEST(DraftStore, TheDefaultFolderFollowsXdgStateHome) {
    // HOME is fixed so the fallback folder is predictable; XDG_STATE_HOME is used only when it is
    // set to an absolute path.
    const test::EnvironmentVariable home("HOME", "/home/someone");
    const struct {
        const char* state_home;  // nullptr: unset
        const char* folder;
    } cases[] = {
        {"/var/state", "/var/state/mirevo"},
        {nullptr, "/home/someone/.local/state/mirevo"},
        {"", "/home/someone/.local/state/mirevo"},
        {"relative/state", "/home/someone/.local/state/mirevo"},
    };
    for (const auto& c : cases) {
        // The guard is first given an empty value; for the unset case the variable is then removed
        // within its scope.
        const test::EnvironmentVariable state("XDG_STATE_HOME", c.state_home ? c.state_home : "");
        if (!c.state_home) ::unsetenv("XDG_STATE_HOME");
        EXPECT_EQ(default_folder(), fs::path(c.folder)) << (c.state_home ? c.state_home : "unset");
    }
}

TEST(DraftStore, SavesAPrivateDraftThatLoadsBack) {
    const StoreFixture f;
    fs::create_directories(f.folder());
    // Opened wider than it should be before create, so the check below sees create narrow it to
    // 0700.
    fs::permissions(f.folder(), fs::perms(0755));  // left open by someone
    const Held held = f.create();
    EXPECT_EQ(mode_of(f.folder()) & 07777, 0700u);

    Draft largest = sample_draft();
    for (auto& answer : largest.answers) answer = std::string(999, 'y');
    largest.answers[0].clear();  // slot 0 is never used
    for (const Draft& draft : {sample_draft(), largest}) {
        // Each save must succeed and load back unchanged under the same name, the second time over
        // the first draft.
        ASSERT_EQ(errno_of(held.save(draft)), 0);
        const Found found = held.load();
        EXPECT_EQ(found.name, held.name());
        ASSERT_EQ(found.problem, Problem::none);
        EXPECT_EQ(found.draft, draft);
    }
    EXPECT_EQ(mode_of(f.folder() / held.name()), S_IFREG | 0600u);
    // The draft is saved beside its own lock file, and nothing else is left in the folder.
    EXPECT_EQ(test::names_in(f.folder()), (Names{held.name(), held.name() + ".lock"}));
}

TEST(DraftStore, OffersAndTakesTheDraftThePreviousVersionLeft) {
    const StoreFixture f;
    // "draft" is the name the previous version gave its single draft.
    f.put("draft", test::read_file(kVersion1Fixture));

    const std::vector<Found> found = f.store.free_drafts();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "draft");
    ASSERT_EQ(found[0].problem, Problem::none);
    EXPECT_EQ(found[0].draft, version_1_fixture());

    const std::optional<Held> held = f.store.take("draft");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->load().draft, version_1_fixture());
    // Saving through the taken hold rewrites the file in the current format, as the header check
    // below shows.
    ASSERT_EQ(errno_of(held->save(sample_draft())), 0);  // goes on in the current format
    EXPECT_TRUE(test::read_file(f.folder() / "draft")
                    .starts_with("mirevo-draft " + std::to_string(kFormatVersion) + "\n"));
    EXPECT_EQ(held->load().draft, sample_draft());
}

TEST(DraftStore, TellsWhatEachDraftIsNewestFirstAndLeavesOtherFilesAlone) {
    const StoreFixture f;
    const std::string whole = encode(sample_draft());
    const struct {
        std::string name;
        std::string bytes;
        Problem problem;
        // Modification times are set this far before now, so the expected order is by age.
        long age;  // seconds before now
    } drafts[] = {
        {"draft-old", whole, Problem::none, 300},
        {"draft", whole, Problem::none, 200},
        {"draft-new", whole, Problem::none, 10},
        {"draft-cut", whole.substr(0, whole.size() / 2), Problem::damaged, 80},
        {"draft-newer",
         "mirevo-draft " + std::to_string(kFormatVersion + 1) + "\nwhatever it holds\n",
         Problem::newer_version, 70},
    };
    // Files that only have a draft's name, and files without one.
    const std::map<std::string, std::string> others = {
        {"draft-empty", ""},
        {"draft-html", "<HTML>\r\n"},
        {"draft-short", "mirevo-dr"},
        {"draft-huge", whole + std::string(300 * 1024, 'z')},
        {"notes.txt", whole},
        {"draft_x", whole},
        {"draft-", whole},
        {"draft-a.unreadable-20260101-000000", whole},
        {".draft-b.tmp-Ab12Cd", whole},
    };
    // One time point serves for all files, so the ages alone decide the order: 10, 70, 80, 200,
    // 300 seconds.
    const auto now = fs::file_time_type::clock::now();
    for (const auto& d : drafts) {
        f.put(d.name, d.bytes);
        fs::last_write_time(f.folder() / d.name, now - std::chrono::seconds(d.age));
    }
    for (const auto& [name, bytes] : others) f.put(name, bytes);

    const std::vector<Found> found = f.store.free_drafts();
    std::vector<std::string> names;
    for (const Found& each : found) names.push_back(each.name);
    // Damaged and newer-version drafts are listed in their place by age; files with a draft's name
    // but no draft's content, and other names, are left out.
    EXPECT_EQ(names, (std::vector<std::string>{"draft-new", "draft-newer", "draft-cut", "draft",
                                               "draft-old"}))
        << "newest first, drafts only";
    for (const auto& d : drafts) {
        for (const Found& each : found) {
            if (each.name != d.name) continue;
            EXPECT_EQ(each.problem, d.problem) << d.name;
            if (d.problem == Problem::none) {
                EXPECT_EQ(each.draft, sample_draft()) << d.name;
            }
        }
        // Listing reads but never changes a draft's bytes.
        EXPECT_EQ(test::read_file(f.folder() / d.name), d.bytes) << d.name << " stays as it was";
    }
    Names left;
    for (const auto& [name, bytes] : others) {
        EXPECT_EQ(test::read_file(f.folder() / name), bytes) << name;
        left.insert(name);
    }
    for (const auto& d : drafts) left.insert({d.name, d.name + ".lock"});
    // Every listed draft gains a lock file beside it, and no other file gains one.
    EXPECT_EQ(test::names_in(f.folder()), left) << "a lock file beside the drafts alone";
}

// Thousands of files with drafts' names beside a few drafts, some with the
// lock files that earlier versions left beside each: the drafts are all
// listed, and the other files stay as they were and keep no lock file.
TEST(DraftStore, AFolderFullOfOtherFilesListsTheDraftsAndLeavesTheRestAlone) {
    const StoreFixture f;
    Names drafts;
    for (int n = 0; n < 5; ++n) {
        const std::string name = "draft-real-" + std::to_string(n);
        f.put(name, encode(numbered(n)));
        drafts.insert(name);
    }
    Names junk;
    for (int n = 0; n < 3000; ++n) {
        const std::string name = "draft-junk-" + std::to_string(n);
        f.put(name, "junk " + std::to_string(n) + "\n");
        junk.insert(name);
    }
    // Stale lock files beside 100 of the other files must be cleared away by the listing.
    for (int n = 0; n < 100; ++n) f.put("draft-junk-" + std::to_string(n) + ".lock", "");

    const std::vector<Found> found = f.store.free_drafts();
    Names listed;
    for (const Found& each : found) {
        EXPECT_EQ(each.problem, Problem::none) << each.name;
        listed.insert(each.name);
    }
    EXPECT_EQ(listed, drafts);
    Names left = junk;
    for (const std::string& name : drafts) left.insert({name, name + ".lock"});
    // Only the five drafts keep a lock file; the junk files stay and their stale locks are gone.
    EXPECT_EQ(test::names_in(f.folder()), left);
    EXPECT_EQ(test::read_file(f.folder() / "draft-junk-2999"), "junk 2999\n");

    // After the listing the folder holds 3010 entries (5 drafts, 5 locks, 3000 others), which lies
    // between the two limits.
    EXPECT_FALSE(f.store.holds_fewer_than(256));
    EXPECT_TRUE(f.store.holds_fewer_than(4000));
    // A fresh fixture's folder does not exist yet.
    EXPECT_TRUE(StoreFixture().store.holds_fewer_than(1)) << "a missing folder holds nothing";
}

TEST(DraftStore, AHeldDraftIsNeitherOfferedNorTaken) {
    const StoreFixture f;
    std::optional<Held> held = f.create();
    const std::string name = held->name();
    ASSERT_EQ(errno_of(held->save(sample_draft())), 0);

    // A held draft is neither listed nor taken, by this store or by a second Store over the same
    // folder, and its bytes stay as saved.
    EXPECT_TRUE(f.store.free_drafts().empty());
    EXPECT_FALSE(f.store.take(name));
    EXPECT_FALSE(Store(f.folder()).take(name)) << "another store in the same process";
    EXPECT_EQ(test::read_file(f.folder() / name), encode(sample_draft()));

    // Releasing the hold leaves the file, so the draft is offered and can be taken; once taken it
    // is no longer offered.
    held.reset();  // the hold goes, the draft stays
    const std::vector<Found> found = f.store.free_drafts();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, name);
    EXPECT_EQ(found[0].draft, sample_draft());
    std::optional<Held> taken = f.store.take(name);
    ASSERT_TRUE(taken);
    EXPECT_TRUE(f.store.free_drafts().empty());
    EXPECT_FALSE(f.store.take("draft-missing"));
    // A name that reaches outside the folder is refused like a missing draft.
    EXPECT_FALSE(f.store.take("../outside")) << "not a draft's name";
}

TEST(DraftStore, CreatedDraftsHaveNamesOfTheirOwnAndRemoveLeavesNothing) {
    const StoreFixture f;
    Held first = f.create();
    Held second = f.create();
    EXPECT_NE(first.name(), second.name());
    // Created drafts take unique names with the "draft-" prefix, so two holds in one store never
    // share a file.
    EXPECT_TRUE(first.name().starts_with("draft-")) << first.name();
    ASSERT_EQ(errno_of(first.save(sample_draft())), 0);
    ASSERT_EQ(errno_of(second.save(numbered(2))), 0);
    EXPECT_EQ(first.load().draft, sample_draft());
    EXPECT_EQ(second.load().draft, numbered(2));

    // Removing a draft takes its lock file with it, so once both are removed the folder is empty.
    EXPECT_EQ(errno_of(first.remove()), 0);
    EXPECT_EQ(test::names_in(f.folder()), (Names{second.name(), second.name() + ".lock"}));
    EXPECT_EQ(errno_of(second.remove()), 0);
    EXPECT_EQ(test::names_in(f.folder()), Names{});
}

// A program that ended between making its draft and saving it leaves a lock.
TEST(DraftStore, ClearsAwayTheLockOfADraftNeverSaved) {
    const StoreFixture f;
    std::optional<Held> held = f.create();
    const std::string lock = held->name() + ".lock";
    EXPECT_TRUE(f.store.free_drafts().empty());
    // The lock stays while the draft is held, even though nothing has been saved.
    EXPECT_EQ(test::names_in(f.folder()), Names{lock}) << "kept while held";
    // Once the hold ends, listing clears away the lone lock.
    held.reset();
    EXPECT_TRUE(f.store.free_drafts().empty());
    EXPECT_EQ(test::names_in(f.folder()), Names{});
}

void expect_earlier_kept(const StoreFixture& f, const Held& held, const Draft& earlier) {
    const Found found = held.load();
    EXPECT_EQ(found.problem, Problem::none);
    // The earlier draft must still load, with nothing left from the failed save.
    EXPECT_EQ(found.draft, earlier);
    EXPECT_EQ(test::names_in(f.folder()), (Names{held.name(), held.name() + ".lock"}))
        << "no temporary file is left";
}

TEST(DraftStore, AFailedSaveKeepsTheEarlierDraftWhole) {
    const struct {
        const char* name;
        int error;
        void (*put_in)(files::SystemCalls&);
    } cases[] = {
        {"disk full on write", ENOSPC, [](files::SystemCalls& c) { c.write = failing_write; }},
        {"disk full on fsync", ENOSPC, [](files::SystemCalls& c) { c.fsync = failing_fsync; }},
        {"rename fails", EIO, [](files::SystemCalls& c) { c.rename = failing_rename; }},
    };
    Draft later = sample_draft();
    later.question = 99;
    later.answers[3] = "typed since";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const StoreFixture f;
        const Held held = f.create();
        ASSERT_EQ(errno_of(held.save(sample_draft())), 0);
        {
            // The failing calls are in place only within this scope, so the check after it reads
            // with the real calls.
            const CallsInPlace calls(failing(c.error, c.put_in));
            const DraftStatus saved = held.save(later);
            EXPECT_EQ(errno_of(saved), c.error);
            if (!saved) {
                // The reason is looked at only on failure; if the save had succeeded, the errno
                // check above would already fail.
                EXPECT_EQ(saved.reason(), DraftReason::cannot_save);
            }
        }
        expect_earlier_kept(f, held, sample_draft());
    }
}

TEST(DraftStore, ASaveBeyondTheFileSizeLimitKeepsTheEarlierDraftWhole) {
    const StoreFixture f;
    const Held held = f.create();
    ASSERT_EQ(errno_of(held.save(sample_draft())), 0);
    Draft later = sample_draft();
    later.answers[3] = std::string(999, 'l');
    {
        // A process file-size limit of 64 bytes makes the write fail with EFBIG, since the draft
        // is far larger.
        const test::FileSizeLimit disk_full(64);
        EXPECT_EQ(errno_of(held.save(later)), EFBIG);
    }
    expect_earlier_kept(f, held, sample_draft());
}

TEST(DraftStore, ASaveReplacesADanglingLinkAndCreatesNothingWhereItPoints) {
    const StoreFixture f;
    const Held held = f.create();
    const fs::path target = f.scratch / "elsewhere";
    // A dangling link takes the draft's name before anything is saved.
    fs::create_symlink(target, f.folder() / held.name());

    // The save replaces the link itself with a private regular file, and never creates the file
    // the link points to.
    ASSERT_EQ(errno_of(held.save(sample_draft())), 0);
    EXPECT_EQ(mode_of(f.folder() / held.name()), S_IFREG | 0600u);
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    EXPECT_EQ(held.load().draft, sample_draft());
}

TEST(DraftStore, ALinkToAFileOutsideIsNeitherReadNorWrittenThrough) {
    const StoreFixture f;
    const Held held = f.create();
    const fs::path outside = f.scratch / "outside.txt";
    // The outside file holds a sound draft, so a load that followed the link would succeed;
    // not_regular shows it did not.
    const std::string outside_bytes = encode(numbered(1));  // even a draft is not read
    test::write_file(outside, outside_bytes);
    ASSERT_EQ(::chmod(outside.c_str(), 0644), 0);
    fs::create_symlink(outside, f.folder() / held.name());

    EXPECT_EQ(held.load().problem, Problem::not_regular);
    // The save replaces the link in the folder and leaves the outside file's bytes and mode as
    // they were.
    ASSERT_EQ(errno_of(held.save(sample_draft())), 0);
    EXPECT_EQ(test::read_file(outside), outside_bytes);
    EXPECT_EQ(mode_of(outside), S_IFREG | 0644u);
    EXPECT_EQ(mode_of(f.folder() / held.name()), S_IFREG | 0600u);
    EXPECT_EQ(held.load().draft, sample_draft());
}

TEST(DraftStore, ALinkAtALocksNameCreatesNothingWhereItPoints) {
    const StoreFixture f;
    f.put("draft-x", encode(sample_draft()));
    const fs::path target = f.scratch / "elsewhere";
    fs::create_symlink(target, f.folder() / "draft-x.lock");
    fs::create_symlink(target, f.folder() / "draft-gone.lock");

    // The results are not checked; what matters is that neither listing nor taking makes a file
    // where the links point.
    f.store.free_drafts();
    f.store.take("draft-x");
    f.store.take("draft-gone");
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    EXPECT_TRUE(fs::is_symlink(f.folder() / "draft-x.lock"));
    EXPECT_EQ(test::read_file(f.folder() / "draft-x"), encode(sample_draft()));
}

// Opening a FIFO for reading waits for a writer, so the listing runs on its own thread and the
// test gives it 30 seconds.
TEST(DraftStore, AFifoAtADraftsNameIsListedWithoutWaitingAndSetAside) {
    const StoreFixture f;
    fs::create_directories(f.folder());
    const fs::path fifo = f.folder() / "draft-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    auto listing = std::async(std::launch::async, [&] { return f.store.free_drafts(); });
    if (listing.wait_for(30s) != std::future_status::ready) {
        // Lets the stuck reader go, so the test ends with its failure.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        FAIL() << "free_drafts waits on a FIFO";
    }
    const std::vector<Found> found = listing.get();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "draft-fifo");
    EXPECT_EQ(found[0].problem, Problem::not_regular);

    // Setting it aside renames it in the same folder with an ".unreadable-" suffix, keeps its
    // type, and takes it out of later listings.
    const fs::path aside = f.store.set_aside("draft-fifo");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(aside.parent_path(), f.folder());
    EXPECT_TRUE(aside.filename().string().starts_with("draft-fifo.unreadable-")) << aside;
    EXPECT_TRUE(S_ISFIFO(mode_of(aside)));
    EXPECT_EQ(test::names_in(f.folder()), Names{aside.filename().string()});
    EXPECT_TRUE(f.store.free_drafts().empty());
}

// The state folder is a link to another folder holding a planted draft.
TEST(DraftStore, AStateFolderThatIsALinkIsNeitherReadNorWritten) {
    const StoreFixture f;
    const fs::path elsewhere = f.scratch / "elsewhere";
    fs::create_directories(elsewhere);
    test::write_file(elsewhere / "draft-planted", encode(sample_draft()));
    fs::create_directories(f.folder().parent_path());
    fs::create_symlink(elsewhere, f.folder());

    const Result<Held, DraftReason> created = f.store.create();
    ASSERT_FALSE(created);
    EXPECT_EQ(created.reason(), DraftReason::cannot_create);
    // create refuses with ELOOP, and no listing, take or set-aside reaches the planted draft
    // through the link.
    EXPECT_EQ(created.error().sys_errno, ELOOP);
    EXPECT_TRUE(f.store.free_drafts().empty());
    EXPECT_FALSE(f.store.take("draft-planted"));
    EXPECT_TRUE(f.store.set_aside("draft-planted").empty());
    EXPECT_EQ(test::names_in(elsewhere), Names{"draft-planted"});
}

TEST(DraftStore, AFolderThatRefusesRemovalGetsTheDraftMarkedFinished) {
    const StoreFixture f;
    Held held = f.create();
    const std::string name = held.name();
    ASSERT_EQ(errno_of(held.save(sample_draft())), 0);
    {
        const CallsInPlace calls(
            failing(EACCES, [](files::SystemCalls& c) { c.unlink = failing_unlink; }));
        // remove still reports success when unlink is refused; the draft is then marked finished
        // rather than deleted.
        EXPECT_EQ(errno_of(held.remove()), 0);
        EXPECT_TRUE(fs::exists(f.folder() / name)) << "the removal was refused";
        EXPECT_TRUE(f.store.free_drafts().empty()) << "an ended pass is not offered again";
    }
    // Once the folder lets it, the finished draft is cleared away.
    EXPECT_TRUE(f.store.free_drafts().empty());
    EXPECT_EQ(test::names_in(f.folder()), Names{});
}

// --- The saver ------------------------------------------------------------------

// What the saver reported, from whichever thread saved.
struct Reports {
    // The saver reports from whichever thread saved, so every access to errors takes the mutex.
    std::mutex mutex;
    std::vector<int> errors;

    Saver::Report callback() {
        return [this](const Failure<DraftReason>& failure) {
            const std::lock_guard lock(mutex);
            errors.push_back(failure.sys_errno);
        };
    }
    std::vector<int> taken() {
        const std::lock_guard lock(mutex);
        return errors;
    }
};

// The draft the saver keeps on disk now.
Draft on_disk(const StoreFixture& f, const Saver& saver) {
    const std::optional<std::string> name = saver.name();
    // No draft has been made yet, so there is nothing on disk; a file that does not decode is
    // flagged as a failure.
    if (!name) return Draft{};
    const Decoded draft = decode(test::read_file(f.folder() / *name));
    EXPECT_TRUE(draft);
    return draft ? *draft : Draft{};
}

TEST(DraftSaver, TheNewestDraftWinsAndNoOlderOneIsWrittenAfterIt) {
    const StoreFixture f;
    SlowDiskInPlace disk;
    Reports reports;
    Saver saver(f.store, reports.callback());

    // With the gate shut, the first save started stays held at fsync while the other 39 drafts
    // arrive.
    disk.set_gate(false);  // a save begun meanwhile stays in progress
    for (int number = 1; number <= 40; ++number) saver.save_later(numbered(number));
    disk.set_gate(true);
    saver.wait_idle();

    EXPECT_EQ(on_disk(f, saver), numbered(40));
    const std::vector<std::string> written = disk.written();
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), "40");
    // At most the held save and one save of the newest draft reach the disk, and numbers only ever
    // rise, so no older draft overwrites a newer one.
    EXPECT_LE(written.size(), 2u) << "drafts handed in during a save are coalesced";
    for (std::size_t i = 1; i < written.size(); ++i) {
        EXPECT_LT(std::stoi(written[i - 1]), std::stoi(written[i])) << "an older draft came after";
    }
    EXPECT_TRUE(reports.taken().empty());
}

TEST(DraftSaver, SaveNowWinsOverTheDraftsWaitingBeforeIt) {
    const StoreFixture f;
    SlowDiskInPlace disk;
    Reports reports;
    Saver saver(f.store, reports.callback());

    for (int number = 1; number <= 10; ++number) saver.save_later(numbered(number));
    // save_now returns its own status at once, and no draft handed in before it may reach the disk
    // after it.
    EXPECT_EQ(errno_of(saver.save_now(numbered(99))), 0);
    saver.wait_idle();

    EXPECT_EQ(on_disk(f, saver), numbered(99));
    const std::vector<std::string> written = disk.written();
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), "99") << "nothing handed in earlier is written after it";
    EXPECT_TRUE(reports.taken().empty());
}

TEST(DraftSaver, ReportsEachFailedSaveAndGoesOnOnceTheDiskDoes) {
    const StoreFixture f;
    Reports reports;
    Saver saver(f.store, reports.callback());
    ASSERT_EQ(errno_of(saver.save_now(numbered(1))), 0);
    {
        const CallsInPlace calls(
            failing(ENOSPC, [](files::SystemCalls& c) { c.write = failing_write; }));
        // A failed save_later is reported through the callback, since no caller waits for it.
        saver.save_later(numbered(2));
        saver.wait_idle();
        EXPECT_EQ(reports.taken(), std::vector<int>{ENOSPC});
        // save_now returns the error and also reports it, giving two entries; the disk still holds
        // draft 1.
        EXPECT_EQ(errno_of(saver.save_now(numbered(3))), ENOSPC);
        EXPECT_EQ(reports.taken(), (std::vector<int>{ENOSPC, ENOSPC}));
        EXPECT_EQ(on_disk(f, saver), numbered(1));
    }
    // With the real calls back, the next save works and adds no report.
    saver.save_later(numbered(4));
    saver.wait_idle();
    EXPECT_EQ(on_disk(f, saver), numbered(4));
    EXPECT_EQ(reports.taken().size(), 2u);
}

TEST(DraftSaver, DiscardRemovesTheDraftAndNothingIsSavedAfter) {
    const StoreFixture f;
    SlowDiskInPlace disk;
    Saver saver(f.store, {});
    ASSERT_EQ(errno_of(saver.save_now(numbered(1))), 0);
    for (int number = 2; number <= 5; ++number) saver.save_later(numbered(number));

    // Discarding drops the drafts still waiting and removes the file with its lock.
    EXPECT_EQ(errno_of(saver.discard()), 0);
    EXPECT_TRUE(f.store.free_drafts().empty());
    EXPECT_EQ(test::names_in(f.folder()), Names{});

    saver.save_later(numbered(6));
    saver.wait_idle();
    // After a discard, save_now still succeeds but writes nothing.
    EXPECT_EQ(errno_of(saver.save_now(numbered(7))), 0);
    EXPECT_EQ(test::names_in(f.folder()), Names{}) << "a discarded pass stays discarded";
}

TEST(DraftSaver, EndingFinishesTheWaitingSaveAndKeepsTheDraft) {
    const StoreFixture f;
    {
        SlowDiskInPlace disk;
        Saver saver(f.store, {});
        saver.save_later(numbered(1));
        saver.save_later(numbered(2));
    }
    // Ending the saver also releases its hold, so the draft is now offered like any other.
    const std::vector<Found> found = f.store.free_drafts();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].draft, numbered(2));
}

TEST(DraftSaver, GoesOnInAnAdoptedDraftAndLetsItGo) {
    const StoreFixture f;
    f.put("draft", test::read_file(kVersion1Fixture));
    std::optional<Held> taken = f.store.take("draft");
    ASSERT_TRUE(taken);

    Saver saver(f.store, {});
    // The saver goes on in the taken draft, keeping its name and its lock.
    saver.adopt(std::move(*taken));
    saver.save_later(numbered(1));
    saver.wait_idle();
    EXPECT_EQ(saver.name(), "draft");
    EXPECT_EQ(test::names_in(f.folder()), (Names{"draft", "draft.lock"}));
    EXPECT_EQ(on_disk(f, saver), numbered(1));

    // let_go gives up the hold without removing the file, so the draft is offered again.
    saver.let_go();
    EXPECT_EQ(saver.name(), std::nullopt);
    const std::vector<Found> found = f.store.free_drafts();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].draft, numbered(1));

    // The next save makes a new draft under a name of its own.
    saver.save_later(numbered(2));  // a draft of its own from now on
    saver.wait_idle();
    ASSERT_TRUE(saver.name());
    EXPECT_NE(saver.name(), "draft");
    EXPECT_EQ(on_disk(f, saver), numbered(2));
}

}  // namespace
}  // namespace mirevo::drafts
