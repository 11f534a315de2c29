#pragma once

// Screens are built from dialog templates: a caption, a font, a size and the
// controls in template order (which is the tab order), with positions and sizes
// in dialog units. A horizontal unit is the dialog font's average character
// width / 4, a vertical unit its line height / 8. Control numbers become object
// names ("ctl" and the number) so that tests can find the controls.
//
// Endings: button `ok` calls accept() and button `cancel` calls reject();
// Escape and the close box call reject() too. A screen whose OK does more than
// end it overrides accept() (and calls TemplateDialog::accept() to end); a
// screen that asks before cancelling overrides reject(). Enter presses the
// default button, except inside a multi-line edit, which keeps Enter for its
// line breaks.

#include <QDialog>
#include <QString>
#include <span>

namespace mirevo::widgets {

enum class ControlKind {
    default_button,  // QPushButton, default
    button,          // QPushButton
    label,           // QLabel
    group_box,       // QGroupBox (drawn behind the others)
    drop_list,       // QComboBox, not editable, not sorted, no selection
    sorted_list,     // QListWidget; the screen keeps it sorted
    line_edit,       // QLineEdit
    read_only_text,  // QPlainTextEdit, read only, no frame, wrapping
    answer_edit,     // QPlainTextEdit, no wrap, both scroll bars
    link,            // hreftext
    radio_button,    // QRadioButton; the radios of one dialog are one choice
    check_box,       // QCheckBox
};

// Style bits of a control.
enum ControlStyle : unsigned {
    plain = 0,
    centred = 1u << 0,
    right_aligned = 1u << 1,
    v_centred = 1u << 2,
    hidden = 1u << 3,
};

// The numbers of the two buttons that end a screen, the same on every screen.
// Each screen names its other controls in its own header, in a namespace
// `<screen>_ids`, with the numbers its template gives them.
enum StandardControl : int {
    ok = 1,
    cancel = 2,
};

struct ControlSpec {
    int id;  // control number; 0 for controls the screen never addresses
    ControlKind kind;
    const char* text;         // UTF-8
    int x, y, width, height;  // dialog units
    unsigned style = plain;
    // UTF-8 accessible name for a control whose text does not say what it is
    // for (a list, an edit); controls with a text are named by their text.
    const char* purpose = nullptr;
};

struct TemplateSpec {
    const char* caption;      // UTF-8
    const char* font_family;  // the template's family; Japanese Gothic fallbacks follow it
    int point_size;
    bool bold;
    int width, height;  // dialog units
    std::span<const ControlSpec> controls;
};

// The caption shared by every screen but the main one.
inline constexpr const char* kSubWindowCaption = "MirevoクリエイターVer2[サブWindow]";

// The object name of control `id`: "ctl" and the number.
QString control_name(int id);

// The template's font: its family first, then the installed Japanese Gothic
// faces, then the system sans.
QFont template_font(const char* family, int point_size, bool bold);

class TemplateDialog : public QDialog {
    Q_OBJECT

public:
    explicit TemplateDialog(const TemplateSpec& spec, QWidget* parent = nullptr);

protected:
    // The control created for number `id`, as the widget type its kind makes.
    template <class Widget>
    Widget* control(int id) const {
        return findChild<Widget*>(control_name(id));
    }

private:
    QWidget* make_control(const ControlSpec& spec);
};

}  // namespace mirevo::widgets
