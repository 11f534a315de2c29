#include "screens/last.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "screens/share.h"
#include "widgets/edition_label.h"
#include "widgets/hreftext.h"

namespace mirevo::screens {

using widgets::centred;
using widgets::ControlKind;
using widgets::ControlSpec;
using widgets::edition_label;
using widgets::hreftext;
using widgets::kSubWindowCaption;
using widgets::ok;
using widgets::TemplateDialog;
using widgets::TemplateSpec;
using widgets::v_centred;

namespace {

// Wider and taller than the classic screen, to say under the two texts which
// edition was written and the page's full path, since the page goes to the
// current folder, which need not be the program's. "共有…" sits beside OK,
// after it in the tab order, so that Enter still ends the screen.
constexpr ControlSpec kControls[] = {
    {ok, ControlKind::default_button, "OK", 54, 90, 42, 12},
    {last_ids::share, ControlKind::button, "共有…", 104, 90, 42, 12},
    {0, ControlKind::label, "おつかれさまでした", 0, 6, 200, 12, centred | v_centred},
    {0, ControlKind::label, "このプログラムのあるフォルダにHTMLを生成しました", 0, 24, 200, 12,
     centred | v_centred},
    {last_ids::edition_note, ControlKind::label, "", 0, 40, 200, 12, centred | v_centred},
    {last_ids::page_link, ControlKind::link, "", 8, 58, 184, 26, centred, "生成したファイル"},
};

constexpr TemplateSpec kTemplate{kSubWindowCaption, "MS UI Gothic", 12, false, 200, 108, kControls};

}  // namespace

last::last(const std::filesystem::path& page, const WizardRecord& record, QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      page_(page),
      record_(std::make_unique<const WizardRecord>(record)) {
    control<QLabel>(last_ids::edition_note)
        ->setText(edition_label(record.edition) + QStringLiteral("で書き出しました"));
    auto* link = control<hreftext>(last_ids::page_link);
    const QString path = QFile::decodeName(QByteArray(page.c_str()));
    // A path has no spaces to wrap at: a long one may wrap after each folder.
    link->setText(QString(path).replace(QLatin1Char('/'), QStringLiteral("/\u200B")));
    link->setWordWrap(true);
    link->SetToolTip(path);
    link->setAccessibleDescription(path);
    // A click opens the written page in the browser.
    link->SetURL(QUrl::fromLocalFile(path));
    link->allow_files_in(QFileInfo(path).absolutePath());
    auto* share_button = control<QPushButton>(last_ids::share);
    share_button->setToolTip(
        QStringLiteral("答えをテキスト・Markdown・画像にして、投稿に使えます"));
    connect(share_button, &QPushButton::clicked, this, &last::open_share);
}

last::~last() = default;

void last::open_share() {
    share screen(*record_, page_, this);
    screen.exec();
    // The keys come back here even where nothing hands the activation back
    // to the screen under a closed dialog, and Enter ends this screen rather
    // than opening the share screen again.
    activateWindow();
    control<QPushButton>(ok)->setFocus();
}

}  // namespace mirevo::screens
