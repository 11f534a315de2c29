/*
 * Runs one worker thread that takes the newest pending draft from queue_ and writes it under
 * disk_, while save_now writes on the caller's own thread. Every draft handed in gets a rising
 * number, and write skips any number not above written_. So a slow older save never overwrites a
 * newer one. The draft file is created by the first successful write or adopted from the store. It
 * ends either let go or removed by discard, after which ended_ stops every write.
 */
#include "drafts/draft_saver.h"

namespace mirevo::drafts {

Saver::Saver(Store store, Report report)
    : store_(std::move(store)), report_(std::move(report)), worker_([this] { run(); }) {}

Saver::~Saver() {
    {
        const std::lock_guard lock(queue_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void Saver::adopt(Held held) {
    const std::lock_guard lock(disk_);
    held_ = std::move(held);
}

void Saver::let_go() {
    wait_idle();
    const std::lock_guard lock(disk_);
    held_.reset();
}

void Saver::save_later(Draft draft) {
    {
        const std::lock_guard lock(queue_);
        // A newer draft replaces one still pending; this is how drafts handed in during a save are
        // coalesced.
        pending_ = Pending{std::move(draft), ++handed_in_};
    }
    changed_.notify_all();
}

DraftStatus Saver::save_now(const Draft& draft) {
    unsigned long number = 0;
    {
        const std::lock_guard lock(queue_);
        pending_.reset();  // older than this one
        number = ++handed_in_;
    }
    changed_.notify_all();
    // A save the worker is already running may hold disk_ first. Whichever of the two drafts is
    // older is then dropped by the number check in write.
    const std::lock_guard lock(disk_);
    DraftStatus saved = write(draft, number);
    if (!saved && report_) report_(saved.error());
    return saved;
}

void Saver::wait_idle() {
    std::unique_lock lock(queue_);
    changed_.wait(lock, [this] { return !pending_ && !busy_; });
}

DraftStatus Saver::discard() {
    {
        const std::lock_guard lock(queue_);
        pending_.reset();
    }
    changed_.notify_all();
    wait_idle();
    const std::lock_guard lock(disk_);
    ended_ = true;
    if (!held_) return {};
    DraftStatus removed = held_->remove();
    held_.reset();
    return removed;
}

std::optional<std::string> Saver::name() const {
    const std::lock_guard lock(disk_);
    if (!held_) return std::nullopt;
    return held_->name();
}

void Saver::run() {
    std::unique_lock lock(queue_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        // When stopping, a pending draft is still saved first, so the destructor finishes what was
        // waiting.
        if (!pending_) return;  // stopping, with nothing left to save
        Pending next = std::move(*pending_);
        pending_.reset();
        busy_ = true;
        lock.unlock();
        DraftStatus saved;
        {
            const std::lock_guard disk(disk_);
            saved = write(next.draft, next.number);
        }
        // Reported after disk_ is released, so report_ runs without holding the file lock.
        if (!saved && report_) report_(saved.error());
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

DraftStatus Saver::write(const Draft& draft, unsigned long number) {
    if (ended_ || number <= written_) return {};  // over, or a newer draft is on disk
    if (!held_) {
        Result<Held, DraftReason> created = store_.create();
        // A failed creation leaves held_ empty, so the next save tries to create the file again.
        if (!created) return created.error();
        held_ = std::move(created).value();
    }
    DraftStatus saved = held_->save(draft);
    if (saved) written_ = number;
    return saved;
}

}  // namespace mirevo::drafts
