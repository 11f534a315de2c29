/*
 * Writes one preview page per design from the shared sample record into the --previews folder,
 * creating it first, then prints the folder. Each page is rendered classic in Shift-JIS and
 * written through the atomic file writer.
 */
#include "cli/previews_command.h"

#include <filesystem>

#include "cli/command_support.h"
#include "cli/preview_sample.h"
#include "record/wizard_record.h"
#include "writer/atomic_file.h"
#include "writer/designs.h"
#include "writer/modern/page_edition.h"

namespace mirevo::cli {

namespace fs = std::filesystem;

int previews_command(const Options& options, Console& console) {
    const fs::path folder = *options.previews;
    create_folder(folder);
    WizardRecord record = preview_sample();
    // The same record is reused on each pass. Only its design changes, so every preview holds
    // identical answers.
    for (int i = 0; i < writer::kDesignCount; ++i) {
        record.design.assign(writer::design_name_sjis(i), kDesignLimit);
        // The previews show the classic page, as the wizard always linked it.
        const std::string page =
            writer::render_edition(record, Edition::classic, writer::PageEncoding::shift_jis)
                .value();
        const fs::path target = folder / writer::designs()[i].preview_file;
        // Stops at the first failed write. Previews already written stay in the folder.
        stop_unless_written(target, writer::write_file_atomically(target, page));
    }
    console.out << folder.string() << '\n';
    return kSuccess;
}

}  // namespace mirevo::cli
