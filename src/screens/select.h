#pragma once

// The set selection screen: the first screen of every pass. A genre fills the
// title list; confirming stores the chosen title in the record. The screen
// changes nothing else: the pass empties the answers before it shows.

#include "record/wizard_record.h"
#include "widgets/dialog_template.h"

class QComboBox;
class QListWidget;

namespace mirevo::screens {

// The controls the screen and its tests address, by template number; "回答する"
// is `ok` and "キャンセル" `cancel`.
namespace select_ids {
enum Control : int {
    genre_box = 1000,
    title_list = 1001,
    genre_label = 1002,  // numbered only so that it can name the genre box
};
}  // namespace select_ids

class select final : public widgets::TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(select)

public:
    explicit select(WizardRecord& record, QWidget* parent = nullptr);

    // "回答する": stores the selected title and ends the screen; with nothing
    // selected it says so and stays open.
    void accept() override;

private:
    void show_genre(int index);
    void add_title_sorted(const std::string& title_sjis);

    WizardRecord& record_;
    QComboBox* genre_box_;
    QListWidget* title_list_;
};

}  // namespace mirevo::screens
