#pragma once

// The design selection screen: a list of the twelve page designs, a preview
// link for each, a credit link to the site the templates come from, and the
// choice of the page's edition.

#include <QByteArray>
#include <memory>

#include "record/wizard_record.h"
#include "widgets/dialog_template.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace mirevo::screens {

// The controls the screen and its tests address, by template number; "決定" is
// `ok`, and `cancel` is hidden.
namespace desin_ids {
enum Control : int {
    design_list = 1000,
    first_preview = 1013,    // previews 1013 to 1024, in list order
    credit = 1025,           // the link to the site the templates come from
    heading = 1026,          // numbered only so that its font can be set
    modern_edition = 1027,   // "今のWeb向け（UTF-8・スマホ対応）"
    classic_edition = 1028,  // "当時のまま（Shift_JIS）"
    noindex = 1029,          // "検索エンジンに載せない", for the modern edition only
    skip_empty = 1030,  // "答えていない質問は載せない", for the modern edition only
    owner_name = 1031,  // the page's owner, for the modern edition only
    owner_bio = 1032,   // one line about the owner, for the modern edition only
    page_url = 1033,    // the page's address once published, for the modern edition only
};
}  // namespace desin_ids

class desin final : public widgets::TemplateDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(desin)

public:
    // Opens with the record's design, edition, noindex and skip_empty chosen.
    explicit desin(WizardRecord& record, QWidget* parent = nullptr);

    // The web address of the site credited for the templates, a build
    // setting; empty when the build sets none.
    static QByteArray credit_address();

    // "決定": stores the chosen design, edition, noindex and skip_empty (never
    // with the classic edition) and ends the screen; with no design chosen it
    // says so and stays.
    void accept() override;
    // Escape and the close box: ends the screen only when the user confirms.
    void reject() override;

    // True once the preview links lead to their pages in the edition chosen
    // now. The pages are written after the screen has shown, and again after
    // each change of the edition or of "検索エンジンに載せない", one page per
    // turn of the event loop, so that the screen stays responsive.
    bool previews_ready() const { return previews_ready_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepare_links();
    Edition chosen_edition() const;
    PageProfile typed_profile() const;
    void edition_chosen();
    void write_previews();
    void write_next_preview();

    WizardRecord& record_;
    QComboBox* design_list_;
    QRadioButton* modern_;
    QRadioButton* classic_;
    // The modern edition's own choices, each with the state it had while the
    // classic edition (which has no such choice) unticks it, for when the
    // modern edition is chosen again.
    struct ModernChoice {
        QCheckBox* box;
        bool wanted;
    };
    ModernChoice noindex_;
    ModernChoice skip_empty_;
    bool previews_asked_ = false;
    bool previews_ready_ = false;
    bool preview_step_queued_ = false;
    int next_preview_ = 0;
    std::unique_ptr<WizardRecord> shown_;  // the record as the previews being written show it
    QString own_folder_;
    QString samples_folder_;
};

}  // namespace mirevo::screens
