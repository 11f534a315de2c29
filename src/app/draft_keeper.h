#pragma once

// Keeps the draft of the running pass on disk: saved by a worker as the user
// goes, so the pass never waits on the disk, and saved at once with what is on
// screen when the program ends on a signal. A save that fails keeps the
// earlier draft and is reported once per pass: the pass goes on, only
// without its safety net.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "drafts/draft_saver.h"
#include "record/wizard_record.h"

class QWidget;

namespace mirevo {

class DraftKeeper final : public QObject {
public:
    explicit DraftKeeper(QWidget* main_screen);
    ~DraftKeeper() override;
    DraftKeeper(const DraftKeeper&) = delete;
    DraftKeeper& operator=(const DraftKeeper&) = delete;

    // Goes on in a draft taken up again.
    void adopt(drafts::Held held);
    // The taken-up draft cannot go on (its set is gone): it stays for later,
    // and the pass saves a draft of its own from now on.
    void let_go();

    // Where the pass stands now, for a save on a signal: the answer screen's
    // contents while it runs, else the record.
    void follow(std::function<std::unique_ptr<WizardRecord>()> source);

    // Saves `record`'s pass soon.
    void save(const WizardRecord& record);
    // The pass is over: its page is written, or the user threw it away.
    void discard();

private:
    void report(int error);
    void warn_once(const QString& text);

    QWidget* main_screen_;
    std::function<std::unique_ptr<WizardRecord>()> source_;
    bool warned_ = false;
    drafts::Saver saver_;  // last: its worker reports to the members above
};

}  // namespace mirevo
