#pragma once

// Where the drafts of passes are kept: one file per pass in the state folder,
// $XDG_STATE_HOME/mirevo (~/.local/state/mirevo), named "draft-<id>" ("draft"
// for the one draft that earlier versions kept). A running program holds the
// draft of its pass with an flock on "<name>.lock" beside it (never on the
// draft, which every save replaces), so a second window neither offers nor
// overwrites it, and a draft whose program died is free for the next one.
//
// A save writes a new file, flushes it to disk and renames it over the
// draft, checking every step, so a failure keeps the earlier draft whole. No
// symbolic link is followed and nothing but a regular file is opened, so a
// link or a FIFO planted at a draft's name neither leads the answers out of
// the folder nor stops the program. The folder is the user's alone (0700).

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drafts/draft.h"
#include "drafts/draft_format.h"
#include "text/result.h"

namespace mirevo::drafts {

// $XDG_STATE_HOME/mirevo; an unset, empty or relative XDG_STATE_HOME means
// ~/.local/state.
std::filesystem::path default_folder();

enum class Problem {
    none,
    cannot_read,    // the system refused; `error` says why
    not_regular,    // a link, a FIFO, a folder or a device stands at its name
    not_a_draft,    // another file, or an empty one
    newer_version,  // written by a later version of the program: left for it
    damaged,        // cut short, changed or out of range
};

// Why a draft could not be made, saved or removed; the failure's errno says
// what the system refused.
enum class DraftReason {
    cannot_create,  // no new draft file: the folder or the name could not be made
    cannot_save,    // the draft was not replaced; the earlier one stays whole
    cannot_remove,  // the draft stays, and may be offered again
};
using DraftStatus = Status<DraftReason>;

struct Found {
    std::string name;  // the draft's file name in the folder
    std::time_t saved = 0;
    Problem problem = Problem::none;
    int error = 0;  // errno, for cannot_read
    Draft draft;    // when problem is none
};

// A draft that this program holds for its pass. Move-only; letting it go
// releases the hold and keeps the draft.
class Held final {
public:
    Held(Held&& other) noexcept;
    Held& operator=(Held&& other) noexcept;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held();

    const std::string& name() const { return name_; }

    // Reads the draft as it is on disk now.
    Found load() const;
    // Replaces the draft with `draft`; on failure (with the errno of the step
    // that failed) the earlier draft is kept.
    DraftStatus save(const Draft& draft) const;
    // Removes the draft and lets it go. Where the folder refuses the removal,
    // the draft is marked finished instead, so no ended pass is offered again.
    DraftStatus remove();

private:
    friend class Store;
    Held(std::filesystem::path folder, std::string name, int lock_fd);

    std::filesystem::path folder_;
    std::string name_;
    int lock_fd_ = -1;
};

class Store final {
public:
    explicit Store(std::filesystem::path folder = default_folder());

    const std::filesystem::path& folder() const { return folder_; }

    // The drafts that no running program holds, newest first, those that
    // cannot be used among them (see Found::problem). A regular file with a
    // draft's name that does not begin as a draft does (or is larger than
    // any draft) is not one: it is passed over and left as it is. Clears away
    // the locks and finished drafts that ended programs left. Takes time in
    // proportion to the files with a draft's name, and blocks on nothing, so
    // it may run on any thread.
    std::vector<Found> free_drafts() const;

    // True when the folder holds fewer than `entries` files of any kind, or
    // is missing; reads no more of its listing than that.
    bool holds_fewer_than(std::size_t entries) const;

    // Holds draft `name` for this program's pass; nothing when another
    // program holds it or it is gone.
    std::optional<Held> take(const std::string& name) const;

    // A new draft for a new pass, held, not yet saved.
    Result<Held, DraftReason> create() const;

    // Moves draft `name` out of the way as "<name>.unreadable-<time>", kept
    // for whoever wants to look into it; its new path, or empty when it could
    // not be moved.
    std::filesystem::path set_aside(const std::string& name) const;

private:
    void clear_stale_lock(const std::string& draft) const;
    void clear_junk_lock(const std::string& name) const;

    std::filesystem::path folder_;
};

}  // namespace mirevo::drafts
