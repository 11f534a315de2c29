/*
 * Prints for --list every catalogue title by genre, converted to UTF-8, with the folder the set
 * lookup would read its file from and any entries it passed over, then the design names.
 */
#include "cli/list_command.h"

#include <filesystem>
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

int list_command(const Options& /*options*/, Console& console) {
    console.out << "Question sets (--set), by genre, with the folder of each set's file:\n";
    const std::vector<fs::path> folders = places::set_folders();
    for (const questions::Genre& genre : questions::genres()) {
        console.out << "  " << encoding::to_utf8(genre.name) << '\n';
        for (const std::string& title : genre.titles) {
            // Each title is looked up over the same folder list the set lookup uses, so the
            // printed folder is where the set is found; "no file" when none is.
            const questions::SetLookup found = questions::look_up_set(title, folders);
            console.out << "    " << encoding::to_utf8(title) << "  ("
                        << (found.file.empty() ? std::string("no file")
                                               : fs::absolute(found.file.parent_path()).string())
                        << ")\n";
            // What would hide the set, or make it seem missing.
            for (const fs::path& skipped : found.skipped) {
                // Each skipped path was not a regular file, so it could hide a set in a later
                // folder or make it seem missing; paths are made absolute so relative set folders
                // are shown in full.
                console.out << "      passed over " << fs::absolute(skipped).string()
                            << ": not a regular file\n";
            }
        }
    }
    console.out << "Designs (--design):\n";
    for (const writer::Design& design : writer::designs())
        console.out << "  " << design.name << '\n';
    return kSuccess;
}

}  // namespace mirevo::cli
