#pragma once

// Saves the draft of one pass off the caller's thread, so the pass never
// waits on the disk. One worker, and the newest draft always wins: drafts
// handed in while a save runs are coalesced into the next one, and no older
// draft is ever written after a newer one. The draft file is made on the
// first save, held for the pass, and let go (kept) or removed at its end.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "drafts/draft.h"
#include "drafts/draft_store.h"

namespace mirevo::drafts {

class Saver final {
public:
    // `report` is told of each failed save, on the thread that saved (the
    // worker, or the caller of save_now).
    using Report = std::function<void(const Failure<DraftReason>& failure)>;
    Saver(Store store, Report report);
    ~Saver();  // finishes what is waiting, then stops
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    // Goes on in a draft taken from the store, rather than a new one.
    void adopt(Held held);
    // The pass goes on without its draft, which stays for a later pass.
    void let_go();

    // Saves `draft` soon, on the worker.
    void save_later(Draft draft);
    // Saves `draft` now, once the worker is idle.
    DraftStatus save_now(const Draft& draft);
    // Waits until every draft handed in is saved.
    void wait_idle();
    // The pass is over: drops what waits, removes the draft.
    DraftStatus discard();

    // The name of the draft file, once there is one.
    std::optional<std::string> name() const;

private:
    struct Pending {
        Draft draft;
        unsigned long number;
    };
    void run();
    DraftStatus write(const Draft& draft, unsigned long number);  // with disk_ locked

    Store store_;
    Report report_;

    mutable std::mutex disk_;  // the draft file; held for each save
    std::optional<Held> held_;
    unsigned long written_ = 0;  // the newest draft on disk
    bool ended_ = false;         // discarded: nothing more is saved

    std::mutex queue_;
    std::condition_variable changed_;
    std::optional<Pending> pending_;
    bool busy_ = false;
    bool stopping_ = false;
    unsigned long handed_in_ = 0;

    std::thread worker_;  // last: starts once everything above is made
};

}  // namespace mirevo::drafts
