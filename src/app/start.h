#pragma once

// The main screen: stays open for the whole run. "作成" runs one pass of the
// wizard over it; "終了", Escape or the window manager's close end the program.

#include "record/wizard_record.h"
#include "screens/dialog_template.h"

namespace mirevo {

class start final : public screens::TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(start)

public:
    explicit start(WizardRecord& record, QWidget* parent = nullptr);

    static constexpr const char* kCaption = "MirevoクリエイターVer2[メインWindow]";
    static constexpr const char* kCredit = "Mirevo creator 2.0 · 自己紹介ページ作成ウィザード";

public slots:
    // "作成" (`ok`) starts a pass rather than ending the main screen.
    void accept() override;

private:
    WizardRecord& record_;
};

}  // namespace mirevo
