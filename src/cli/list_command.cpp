#include "cli/list_command.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_support.h"
#include "places/places.h"
#include "questions/catalogue.h"
#include "questions/set_file.h"
#include "text/encoding.h"
#include "writer/designs.h"

namespace mirevo::cli {

namespace fs = std::filesystem;

int list_command(const Options& /*options*/) {
    std::cout << "Question sets (--set), by genre, with the folder of each set's file:\n";
    const std::vector<fs::path> folders = places::set_folders();
    for (const questions::Genre& genre : questions::genres()) {
        std::cout << "  " << encoding::to_utf8(genre.name) << '\n';
        for (const std::string& title : genre.titles) {
            const fs::path file = questions::find_set_file(title, folders);
            std::cout << "    " << encoding::to_utf8(title) << "  ("
                      << (file.empty() ? std::string("no file")
                                       : fs::absolute(file.parent_path()).string())
                      << ")\n";
        }
    }
    std::cout << "Designs (--design):\n";
    for (const writer::Design& design : writer::designs()) std::cout << "  " << design.name << '\n';
    return kSuccess;
}

}  // namespace mirevo::cli
