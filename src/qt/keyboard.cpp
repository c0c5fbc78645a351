#include "keyboard.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace rimo {

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Enter selects the whole text and presses nothing. The first click after the
// field gained the focus selects its whole text on release, as entering it by
// Tab does (QLineEdit already does that): a click into it from another control,
// or into the field of a window that the click activates, which gives the
// field its focus back before the click arrives.
class FieldRules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = static_cast<QLineEdit *>(watched);
        switch (event->type()) {
        case QEvent::KeyPress: {
            m_selectOnRelease = false;
            auto *key = static_cast<QKeyEvent *>(event);
            if (isEnter(key->key()) && !(key->modifiers() & ~Qt::KeypadModifier)) {
                field->selectAll();
                return true;
            }
            break;
        }
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            m_selectOnRelease = reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason;
            break;
        }
        case QEvent::FocusOut:
            m_selectOnRelease = false;
            break;
        case QEvent::MouseButtonRelease:
            if (m_selectOnRelease) {
                m_selectOnRelease = false;
                // A drag that chose part of the text keeps its choice.
                if (!field->hasSelectedText())
                    field->selectAll();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_selectOnRelease = false;
};

// Enter presses a focused button (Space already does); the arrow keys step
// through the tab order like Tab and Shift+Tab.
class ButtonRules : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *button = static_cast<QAbstractButton *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!key->isAutoRepeat())
                button->click();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Left:
            return step(button, false);
        case Qt::Key_Down:
        case Qt::Key_Right:
            return step(button, true);
        default:
            return false;
        }
    }

private:
    static bool step(QWidget *from, bool forward)
    {
        QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                      forward ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::sendEvent(from, &tab);
        return true;
    }
};

// A single-line field keeps only the first line of a text put into it: a line
// copied from a terminal comes with its line break, which would otherwise stay
// in the field as an invisible character. Text only ever arrives at the cursor
// and leaves the cursor after it, so the rest of what arrived lies between the
// first line break and the cursor; what followed the cursor is kept.
class FirstLineOnly : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        for (qsizetype lineBreak = firstLineBreak(input, 0); lineBreak >= 0;
             lineBreak = firstLineBreak(input, lineBreak)) {
            const qsizetype end = pos > lineBreak ? qsizetype(pos) : input.size();
            input.remove(lineBreak, end - lineBreak);
            pos = int(lineBreak);
        }
        return Acceptable;
    }

private:
    static qsizetype firstLineBreak(const QString &text, qsizetype from)
    {
        for (qsizetype i = from; i < text.size(); ++i)
            if (text.at(i) == QLatin1Char('\n') || text.at(i) == QLatin1Char('\r'))
                return i;
        return -1;
    }
};

// The layout's tab stops give the right cycle, but Qt 6.4's setTabOrder cannot
// move a control to after the last stop when that control comes first in the
// chain, so the window may start its cycle at the wrong control. Rebuild the
// chain from the window itself, with the cycle starting at `first`.
void orderFocusChain(QWidget *form, QWidget *first)
{
    QList<QWidget *> cycle;
    QWidget *widget = first;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget != form)
            cycle.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != first);

    const Qt::FocusPolicy formPolicy = form->focusPolicy();
    form->setFocusPolicy(Qt::TabFocus);
    QWidget *previous = form;
    for (QWidget *next : std::as_const(cycle)) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    form->setFocusPolicy(formPolicy);
}

} // namespace

void applyKeyboardRules(QWidget *form, QWidget *firstInTabOrder)
{
    orderFocusChain(form, firstInTabOrder);
    auto *fieldRules = new FieldRules(form);
    auto *firstLineOnly = new FirstLineOnly(form);
    auto *buttonRules = new ButtonRules(form);
    for (QObject *child : form->children()) {
        if (auto *field = qobject_cast<QLineEdit *>(child)) {
            field->installEventFilter(fieldRules);
            field->setValidator(firstLineOnly);
        } else if (auto *button = qobject_cast<QPushButton *>(child)) {
            button->installEventFilter(buttonRules);
        }
    }
}

} // namespace rimo
