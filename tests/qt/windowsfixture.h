#pragma once

#include "accessibility.h"
#include "application.h"
#include "actionboundary.h"
#include "game.h"
#include "messageboxes.h"
#include "unit1.h"
#include "unit2.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Makes a window the active one at once, as a window manager or compositor
// would. QWidget::activateWindow() only asks the window system, which a
// headless compositor never answers. Qt 6.5 deprecated this way for programs;
// here it stands in for the window system.
inline void makeActive(QWidget *window)
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}

// Both windows as start-up makes them, with fresh counters.
struct Windows
{
    rimo::Game game;
    rimo::ActionBoundary boundary{rimo::showErrorReport};
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2Owned;
    TForm2 *form2 = nullptr;

    Windows()
        : form1((rimo::installAccessibility(), std::make_unique<TForm1>(game, boundary)))
        , form2Owned(std::make_unique<TForm2>(game, boundary, form1.get()))
        , form2(form2Owned.get())
    {
        form1->setPlayWindow(*form2);
        Form1 = form1.get();
        Form2 = form2;
    }
    ~Windows()
    {
        form2Owned.reset();
        form1.reset();
        Form1 = nullptr;
        Form2 = nullptr;
    }

    template<typename T>
    static T *control(QWidget *form, const char *name)
    {
        auto *widget = form->findChild<T *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }

    QLineEdit *edit1(QWidget *form) const { return control<QLineEdit>(form, "Edit1"); }
    QPushButton *button1(QWidget *form) const { return control<QPushButton>(form, "Button1"); }
    QLabel *label(QWidget *form, const char *name) const { return control<QLabel>(form, name); }

    QLineEdit *pileField() const { return edit1(form1.get()); }
    QLineEdit *limitField() const { return control<QLineEdit>(form1.get(), "Edit2"); }
    QPushButton *startButton() const { return button1(form1.get()); }
    QLineEdit *takeField() const { return edit1(form2); }
    QPushButton *moveButton() const { return button1(form2); }
    QString count() const { return label(form2, "Label5")->text(); }
    QString result() const { return label(form2, "Label6")->text(); }
    bool firstToMove() const { return !label(form2, "Label3")->isHidden(); }
    bool secondToMove() const { return !label(form2, "Label4")->isHidden(); }

    bool showSetup()
    {
        form1->show();
        return activate(form1.get());
    }

    // qWaitForWindowActive() also counts a window whose transient parent is
    // active, so wait for the application's own idea of the active window.
    static bool waitActive(QWidget *window)
    {
        // On Wayland a window becomes active when the compositor gives it the
        // keyboard focus, and the tests' headless compositor has no keyboard:
        // stand in for it.
        if (onWayland())
            makeActive(window);
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }
    // Puts a text on the clipboard. Wayland's clipboard belongs to a seat, and
    // the tests' headless compositor has none (Qt then drops what it is given
    // without freeing it): there is no clipboard there.
    static bool toClipboard(const QString &text)
    {
        if (onWayland())
            return false;
        QGuiApplication::clipboard()->setText(text);
        return QGuiApplication::clipboard()->text() == text;
    }
    static bool onWayland() { return QGuiApplication::platformName() == QLatin1String("wayland"); }
    static bool activate(QWidget *window)
    {
        makeActive(window);
        return waitActive(window);
    }

    // A click through the window system, which a modal box can block.
    static void clickThroughWindow(QWidget *control)
    {
        QTest::mouseClick(control->window()->windowHandle(), Qt::LeftButton, {},
                          control->mapTo(control->window(), control->rect().center()));
    }

    // Types into a field as a player would: focus it, select all, type.
    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    void start(const QString &pile, const QString &limit)
    {
        typeInto(pileField(), pile);
        typeInto(limitField(), limit);
        QTest::mouseClick(startButton(), Qt::LeftButton);
    }

    // The setup window shown, a game started, the play window active.
    bool playing(const QString &pile, const QString &limit)
    {
        if (!showSetup())
            return false;
        start(pile, limit);
        return waitActive(form2);
    }

    void move(const QString &take)
    {
        typeInto(takeField(), take);
        QTest::mouseClick(moveButton(), Qt::LeftButton);
    }
};

// What a message box showed, and how the test answered it.
struct SeenBox
{
    bool seen = false;
    QString title;
    QString text;  // as the player reads it
    QString shown; // as the box holds it: with the invisible break opportunities and isolation marks
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    Qt::WindowModality modality = Qt::NonModal;
};

// Waits, from inside the box's own event loop, for the next message box;
// records it, runs `whileOpen` (to try things while it is up), then answers.
class BoxAnswerer
{
public:
    using Answer = std::function<void(QMessageBox *)>;

    static Answer key(Qt::Key key)
    {
        return [key](QMessageBox *box) { QTest::keyClick(box, key); };
    }
    static Answer button(QMessageBox::StandardButton which)
    {
        return [which](QMessageBox *box) { box->button(which)->click(); };
    }
    static Answer closeIt()
    {
        return [](QMessageBox *box) { box->close(); };
    }

    explicit BoxAnswerer(Answer answer, std::function<void()> whileOpen = {})
        : m_answer(std::move(answer))
        , m_whileOpen(std::move(whileOpen))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    SeenBox box;

private:
    void poll()
    {
        auto *messageBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!messageBox || !messageBox->isVisible())
            return;
        m_timer.stop();
        box.seen = true;
        box.title = messageBox->windowTitle();
        box.shown = messageBox->text();
        box.text = QString(box.shown).remove(QChar(0x200B)).remove(QChar(0x2068)).remove(QChar(0x2069));
        box.icon = messageBox->icon();
        box.buttons = messageBox->standardButtons();
        if (auto *defaultButton = messageBox->defaultButton())
            box.defaultButton = messageBox->standardButton(defaultButton);
        box.modality = messageBox->windowModality();
        if (m_whileOpen)
            m_whileOpen();
        m_answer(messageBox);
    }

    Answer m_answer;
    std::function<void()> m_whileOpen;
    QTimer m_timer;
};
