#pragma once

// The main screen: stays open for the whole run. "作成" asks for one pass of
// the wizard over it; "開く…" (or a page dropped on it) asks for a pass that
// edits a page written before; "終了", Escape or the window manager's close end
// the program. The passes themselves are the application's: it connects the
// two requests.

#include <filesystem>

#include "widgets/dialog_template.h"

namespace mirevo::screens {

// The controls the screen and its tests address, by template number; "作成" is
// `ok` and "終了" `cancel`.
namespace start_ids {
enum Control : int {
    open = 1002,  // "開く…"
};
}  // namespace start_ids

class start final : public widgets::TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(start)

public:
    explicit start(QWidget* parent = nullptr);

    static constexpr const char* kCaption = "MirevoクリエイターVer2[メインWindow]";
    static constexpr const char* kCredit = "Mirevo creator 2.0 · 自己紹介ページ作成ウィザード";

    // Asks for a pass that edits the page at `page`.
    void open_page(const std::filesystem::path& page);

public slots:
    // "作成" (`ok`) asks for a pass rather than ending the main screen.
    void accept() override;

signals:
    void pass_wanted();
    void page_wanted(const std::filesystem::path& page);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // "開く…": asks for a page with the file dialog.
    void choose_page();
};

}  // namespace mirevo::screens
