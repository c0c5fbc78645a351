#pragma once

// How the forms present themselves to screen readers (AT-SPI: Orca), beyond
// what Qt gives every widget:
// - each form is a dialog, so a screen reader reads its texts (the rules, the
//   count and whose turn it is) when it opens;
// - a field reports its text as one run without formatting: Qt 6.4's own
//   answer (a run of no length) makes Orca read "20" as "2";
// - what changed on the play window is told to a screen reader by a
//   notification, and kept as its controls' description, which a screen
//   reader reads with a control when it gets the focus. (Orca does not speak a
//   label whose text changes, and with Qt 6.4 it cannot speak a change of a
//   name or description: Qt sends the object where Orca expects the text.)

#include <QLabel>
#include <QString>
#include <QWidget>

#include <initializer_list>

namespace rimo {

// Installs the accessible interfaces above; once, before any window shows.
void installAccessibility();

// Gives `controls` `text` as their description, for a screen reader to read
// with the one that gets the focus.
void describeForScreenReaders(std::initializer_list<QWidget *> controls, const QString &text);

// A notification, as a screen reader sees it.
class Notification : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

// Says a text to a screen reader: the window's status bar, a widget of no
// size that draws nothing, in which a notification with the text appears.
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget *window);
    void say(const QString &text);

private:
    Notification *m_notification;
    QLabel *m_message;
};

} // namespace rimo
