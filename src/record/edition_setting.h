#pragma once

// The one setting the program keeps: the page edition last chosen on the
// design screen, with "検索エンジンに載せない", remembered between runs in
// settings.ini of the settings folder (places::config_folder()):
//
//   [page]
//   edition=modern
//   noindex=true
//
// A setting is a convenience: one that is missing, cannot be read or says
// something unknown reads as the classic page, as the wizard always wrote, and
// one that cannot be written is left as it was. Neither ever stops a pass.

#include <filesystem>

#include "record/edition.h"

namespace mirevo::edition_setting {

struct Choice {
    Edition edition = Edition::classic;
    bool noindex = false;  // only ever true with the modern edition

    bool operator==(const Choice&) const = default;
};

// The settings file.
std::filesystem::path file();

// The remembered choice; the classic edition when there is none to read. Never
// waits: a file that is not a regular one (a FIFO, a device) is not read.
Choice read();

// Remembers `choice`, replacing the file whole. False when it could not be
// written; the earlier file, if any, then stays as it was.
bool write(const Choice& choice);

}  // namespace mirevo::edition_setting
