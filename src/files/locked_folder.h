#pragma once

// A private folder that a running program holds: made for the user alone, with
// a lock inside it that tells other instances it is in use, and removed with
// everything in it when released. Folders of the same kind that killed
// programs left behind are found by their unheld locks and removed.

#include <string>
#include <string_view>

#include "files/descriptor.h"

namespace mirevo::files {

class LockedFolder final {
public:
    LockedFolder() = default;
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    ~LockedFolder() { release(); }

    // Makes `prefix` + six random characters in `base`, readable by the user
    // only, and holds it. False when it cannot be made or held; nothing is
    // left behind then.
    bool make(const std::string& base, std::string_view prefix);

    bool held() const { return bool(lock_); }
    // The folder's path, as the file system spells it; empty when none is held.
    std::string path() const;
    // Whether this is the held folder `name` in `base`.
    bool is(const std::string& base, std::string_view name) const;

    // Removes the folder with everything in it, and holds none.
    void release();

private:
    std::string base_;
    std::string name_;
    Descriptor lock_;
};

// Removes the folders starting with `prefix` in `base` that programs of this
// user left behind when they were killed: those no running program holds, and
// those without a lock that are more than a minute old. Follows no symbolic
// link; leaves other users' folders and `kept` alone.
void remove_abandoned_folders(const std::string& base, std::string_view prefix,
                              const LockedFolder& kept);

}  // namespace mirevo::files
