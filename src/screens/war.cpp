/*
 * The provider notice screen. load must succeed before the screen is run. It reads the set's head
 * to give the link its address, then reads the whole set into a throwaway record only to count the
 * questions. When the count is zero, it shows the hidden notice.
 */
#include "screens/war.h"

#include <QLabel>
#include <memory>

#include "questions/set_file.h"
#include "widgets/hreftext.h"
#include "widgets/read_failure.h"

namespace mirevo::screens {

using widgets::cancel;
using widgets::centred;
using widgets::ControlKind;
using widgets::ControlSpec;
using widgets::hidden;
using widgets::hreftext;
using widgets::kSubWindowCaption;
using widgets::ok;
using widgets::report_read_failure;
using widgets::TemplateDialog;
using widgets::TemplateSpec;

namespace {

constexpr ControlSpec kControls[] = {
    {ok, ControlKind::default_button, "規約を読んだ", 36, 96, 50, 14},
    {cancel, ControlKind::button, "キャンセル", 120, 96, 50, 14},
    {0, ControlKind::label, "注意", 0, 6, 204, 8, centred},
    {0, ControlKind::label, "下記リンクが、質問提供者のホームページアドレスです。", 6, 24, 192, 8,
     centred},
    {war_ids::provider_link, ControlKind::link, "質問提供者様サイトへ", 7, 42, 192, 11, centred},
    {0, ControlKind::label,
     "質問を配布して下さっているサイト様により、質問の利用規約が異なるため　　「 必 ず "
     "」規約を確認してきてください。",
     6, 60, 198, 24, centred},
    {war_ids::no_questions, ControlKind::label, "この質問セットには質問がありません。", 6, 84, 192,
     10, centred | hidden},
};

constexpr TemplateSpec kTemplate{
    kSubWindowCaption, "MS UI Gothic", 9, true, 204, 126, kControls,
};

}  // namespace

// Only a reference to the record is kept, so the record must outlive the screen. The link widget
// is looked up once here by its template number.
war::war(WizardRecord& record, QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      record_(record),
      provider_link_(control<hreftext>(war_ids::provider_link)) {}

bool war::load() {
    const questions::HeadResult head = questions::read_set_head(record_.set_name);
    if (!head) {
        report_read_failure(this, head.error());
        return false;
    }
    // The address exactly as read, line end included; the opener trims it.
    provider_link_->SetURL(QByteArray(head->url.data(), qsizetype(head->url.size())));
    provider_link_->SetToolTip(QStringLiteral("質問提供サイト様"));
    // An empty set file still makes a page, but the user should know before answering.
    auto counted = std::make_unique<WizardRecord>();
    counted->set_name = record_.set_name;
    const questions::ReadResult full = questions::read_set(*counted);
    control<QLabel>(war_ids::no_questions)->setVisible(full && full->questions == 0);
    return true;
}

}  // namespace mirevo::screens
