#pragma once

// Pages that a hostile or merely unusual writer could hand the page reader:
// deep nesting in the body, in an answer, in the record and in its title,
// fields longer than the writer writes, a design of a later version, control
// characters. Shared by the reader's hostile-page tests and its benchmark.

#include <string>
#include <vector>

namespace mirevo::test {

enum class Outcome { reads, changed, refused };

struct HostilePage {
    std::string name;
    std::string bytes;
    Outcome outcome;
    std::string message;  // what mirevo-page --read says of it on standard error
};

std::vector<HostilePage> hostile_pages();

}  // namespace mirevo::test
