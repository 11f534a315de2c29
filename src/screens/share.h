#pragma once

// The share screen, opened from the completion screen's "共有…": the answers
// of the pass to post elsewhere, as plain text, as Markdown or as pictures.
// The questions that go in are ticked in a list (all of them at first); the
// preview follows the format and the ticks. "コピー" puts the text on the
// clipboard; "保存…" (Ctrl+S) saves the text as a .txt or .md file, or the
// pictures into a folder as NAME-01.png, NAME-02.png, … after the page's
// name, with their progress shown on the screen, which answers meanwhile;
// "中止" or Escape stops them. "閉じる", Escape and the close box end the
// screen. The pictures are drawn only once 画像 is chosen, since a hundred
// answers take a moment.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "record/wizard_record.h"
#include "share/share_text.h"

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace mirevo::pictures {
class AnswerPictures;
class PictureSaver;
}  // namespace mirevo::pictures

namespace mirevo::screens {

// What asks the user where to save: the file dialogs, unless a test has put
// its own answer in place. Only this last step is replaced; the checks and
// the saving after it run as in the program. Each returns the chosen path,
// or an empty text when the user cancelled.
namespace share_dialogs {
// A file for the text: `suggested` is the proposed path, `filter` the file
// type as the dialog lists it ("テキスト (*.txt)").
using FileChooser =
    std::function<QString(QWidget* owner, const QString& suggested, const QString& filter)>;
// A folder for the pictures, starting in `start`.
using FolderChooser = std::function<QString(QWidget* owner, const QString& start)>;
// An empty function restores the dialog.
void set_file_chooser(FileChooser chooser);
void set_folder_chooser(FolderChooser chooser);
}  // namespace share_dialogs

class share final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(share)

public:
    enum class Format { text, markdown, pictures };

    // The answers of `record`, which `page` was written from: the saved files
    // are named after the page and proposed in its folder.
    share(const WizardRecord& record, const std::filesystem::path& page, QWidget* parent = nullptr);
    ~share() override;

    Format format() const;
    // The ticked questions (1 to 100), in order.
    std::vector<int> chosen() const;

    // The name of picture `number` of `count`: "STEM-01.png", with as many
    // digits as the count needs, two at least.
    static QString picture_name(const QString& stem, int number, int count);

    // True while pictures are being saved.
    bool saving() const;

public slots:
    // Escape (and the close box) stop a save under way; else they end the screen.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lay_out();
    QWidget* make_format_choice();
    QWidget* make_question_pane();
    QWidget* make_preview();
    void fill_questions();
    void set_ticks(const std::function<bool(int question)>& ticked);
    void toggle_current_tick();
    void refresh_later(int delay_ms);
    void refresh();
    mirevo::share::Format text_format() const;
    void show_text(const std::vector<int>& questions);
    void show_pictures(const std::vector<int>& questions);
    const pictures::AnswerPictures& laid_out(const std::vector<int>& questions);
    void copy_text();
    void save();
    void save_text();
    void save_pictures();
    void set_saving(bool saving);
    void show_progress(int saved, int count);
    void stop_saving();
    void saved_pictures();
    // The numbered pictures of this page's name that an earlier save left in `folder`.
    QStringList earlier_pictures(const QString& folder) const;
    QString page_folder() const;

    std::unique_ptr<const WizardRecord> record_;
    QString page_;  // the written page's path
    QString stem_;  // its name without ".html"
    QButtonGroup* formats_;
    QTreeWidget* questions_;
    QLabel* tally_;
    QStackedWidget* previews_;
    QPlainTextEdit* text_view_;
    QScrollArea* picture_view_;
    QVBoxLayout* picture_column_;
    QLabel* status_;
    QPushButton* copy_;
    QPushButton* save_;
    QPushButton* stop_;
    QProgressBar* progress_;
    QWidget* format_box_ = nullptr;
    QWidget* question_pane_ = nullptr;
    QTimer* refresh_timer_;
    // The pictures last laid out, and the questions they show. They are drawn
    // one at a time, small for the preview and whole for saving: a hundred
    // long answers make well over a hundred pictures, too many to hold.
    std::unique_ptr<pictures::AnswerPictures> laid_out_;
    std::vector<int> laid_out_for_;
    // The save under way (it draws from laid_out_), and what it replaces.
    std::unique_ptr<pictures::PictureSaver> saver_;
    QStringList saving_paths_;
    QStringList earlier_;
    QString saving_folder_;
};

}  // namespace mirevo::screens
