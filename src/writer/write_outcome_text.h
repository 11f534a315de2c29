#pragma once

// What a write outcome means, in the words the command-line writer prints, so
// that every command that writes a file says it alike.

#include <string>

#include "writer/atomic_file.h"

namespace mirevo::writer {

// The English line saying why `outcome` left its file unwritten, naming the
// path as given and the system's reason ("cannot create PATH: File exists" for
// a name that was taken); empty when the file was written.
std::string failure_line(const WriteOutcome& outcome);

}  // namespace mirevo::writer
