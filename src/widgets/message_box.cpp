/*
 * Every box goes through show(), which hands the Message to the installed handler when there is
 * one and otherwise builds and runs a real QMessageBox. inform, warn, ask, ask_default_no and
 * ask_to_replace only fill in a Message and turn the Answer into their result. The handler is a
 * function-local static shared by show and set_handler.
 */
#include "widgets/message_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace mirevo::widgets::msgbox {

namespace {

// Created on first use and empty until set_handler installs a function.
std::function<Answer(const Message&)>& handler() {
    static std::function<Answer(const Message&)> installed;
    return installed;
}

Answer show_real_box(const Message& message) {
    QMessageBox box(message.owner);
    // Texts carry file names, set titles and system reasons: never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    box.setWindowTitle(message.title.isEmpty() ? program_name() : message.title);
    box.setIcon(message.icon == Icon::warning ? QMessageBox::Warning : QMessageBox::NoIcon);
    // The screens speak Japanese whatever the desktop's language, and so do
    // the buttons beside them.
    if (message.buttons != Buttons::ok) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
        box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
        box.setDefaultButton(message.buttons == Buttons::yes_no ? QMessageBox::Yes
                                                                : QMessageBox::No);
        // Escape and the close box answer No: nothing is lost by not going on.
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
        box.setDefaultButton(QMessageBox::Ok);
    }
    // Any result other than Yes or No, the OK button included, comes back as Answer::ok; Escape or
    // the close box on a yes/no box gives No.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::yes;
        case QMessageBox::No:
            return Answer::no;
        default:
            return Answer::ok;
    }
}

}  // namespace

QString program_name() {
    // Without an application object there is no file path to read, so the fixed name is returned.
    if (!QCoreApplication::instance()) return QStringLiteral("mirevo");
    // completeBaseName drops only the last suffix: "mirevo.exe" gives "mirevo", "a.b.exe" gives
    // "a.b".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

Answer show(const Message& message) {
    // The handler is checked on every call, so installing or clearing one applies from the next
    // box on.
    if (handler()) return handler()(message);
    return show_real_box(message);
}

void inform(QWidget* owner, const QString& text) {
    show({owner, text, QString(), Icon::none, Buttons::ok});
}

void warn(QWidget* owner, const QString& text) {
    show({owner, text, QString(), Icon::warning, Buttons::ok});
}

bool ask(QWidget* owner, const QString& text, const QString& title) {
    return show({owner, text, title, Icon::none, Buttons::yes_no}) == Answer::yes;
}

bool ask_default_no(QWidget* owner, const QString& text, const QString& title) {
    return show({owner, text, title, Icon::none, Buttons::yes_no_default_no}) == Answer::yes;
}

bool ask_to_replace(QWidget* owner, const QString& file) {
    QString text = QStringLiteral("同じ名前のファイルがあります。置き換えますか？");
    // For file "x.html" the text is the question, a line break, then "x.html".
    if (!file.isEmpty()) text += QLatin1Char('\n') + file;
    return ask_default_no(owner, text);
}

void set_handler(std::function<Answer(const Message&)> installed) {
    handler() = std::move(installed);
}

}  // namespace mirevo::widgets::msgbox
