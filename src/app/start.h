#pragma once

// The main screen: stays open for the whole run. "作成" runs one pass of the
// wizard over it; "開く…" (or a page dropped on it) runs a pass that edits a
// page written before; "終了", Escape or the window manager's close end the
// program.

#include <filesystem>

#include "record/wizard_record.h"
#include "screens/dialog_template.h"

namespace mirevo {

// The controls the screen and its tests address, by template number; "作成" is
// `ok` and "終了" `cancel`.
namespace start_ids {
enum Control : int {
    open = 1002,  // "開く…"
};
}  // namespace start_ids

class start final : public screens::TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(start)

public:
    explicit start(WizardRecord& record, QWidget* parent = nullptr);

    static constexpr const char* kCaption = "MirevoクリエイターVer2[メインWindow]";
    static constexpr const char* kCredit = "Mirevo creator 2.0 · 自己紹介ページ作成ウィザード";

    // Runs a pass that edits the page at `page`.
    void open_page(const std::filesystem::path& page);

public slots:
    // "作成" (`ok`) starts a pass rather than ending the main screen.
    void accept() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // "開く…": asks for a page with the file dialog.
    void choose_page();

    WizardRecord& record_;
};

}  // namespace mirevo
