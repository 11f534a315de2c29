#pragma once

// Every message box of the program goes through here, so that tests can answer
// boxes without a real modal loop. Boxes without a title of their own are
// titled with the program's name ("mirevo").

#include <QString>
#include <functional>

class QWidget;

namespace mirevo::widgets::msgbox {

enum class Icon { none, warning };
// Yes is the default of yes_no, No that of yes_no_default_no.
enum class Buttons { ok, yes_no, yes_no_default_no };
enum class Answer { ok, yes, no };

struct Message {
    QWidget* owner;
    QString text;
    QString title;  // empty: the program's name
    Icon icon;
    Buttons buttons;
};

// The running program's file name without its extension ("mirevo"), which
// titles the boxes that give no title of their own.
QString program_name();

// Shows a box and returns the button pressed.
Answer show(const Message& message);

// Plain box, OK only, no icon, titled with the program's name.
void inform(QWidget* owner, const QString& text);
// OK box with the warning icon, titled with the program's name.
void warn(QWidget* owner, const QString& text);
// Yes / No box (Yes default) without icon; true on Yes. Escape answers No.
bool ask(QWidget* owner, const QString& text, const QString& title);
// The same with No as the default, for a question where Enter pressed out of
// habit must not lose anything. An empty title is the program's name.
bool ask_default_no(QWidget* owner, const QString& text, const QString& title = QString());
// "同じ名前のファイルがあります。置き換えますか？", with No as the default: an
// earlier file may be the only copy of someone's answers. `file`, when
// given, is named below the question.
bool ask_to_replace(QWidget* owner, const QString& file = QString());

// Tests: route every box to `handler` instead of a real QMessageBox; an empty
// handler restores the real boxes.
void set_handler(std::function<Answer(const Message&)> handler);

}  // namespace mirevo::widgets::msgbox
