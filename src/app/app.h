#pragma once

// The application object: one instance in static storage for the whole run,
// owning the wizard record that every screen of a pass shares.

#include "record/wizard_record.h"

namespace mirevo {

class app final {
public:
    app(const app&) = delete;
    app& operator=(const app&) = delete;

    // The one instance.
    static app& instance();

    WizardRecord& record() { return record_; }

    // Names the program to Qt (organisation and application names). Nothing is
    // stored under them: the one setting the program keeps has its own file
    // (record/edition_setting.h).
    static void register_names();

    // The toolkit's own texts (the file dialogs' buttons and labels) in
    // Japanese, whatever the desktop's language: the program speaks Japanese
    // everywhere. False when Qt's Japanese translations are not installed.
    static bool install_toolkit_translation();

private:
    app() = default;
    WizardRecord record_;
};

}  // namespace mirevo
