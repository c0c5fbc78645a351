#include "formsupport.h"

#include "integertext.h"
#include "texts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace rimo {

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Enter selects the whole text and presses nothing; entering the field with
// the mouse selects the whole text on the release of that first click, as
// entering it by Tab does (QLineEdit already does the latter).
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
            auto *key = static_cast<QKeyEvent *>(event);
            if (isEnter(key->key()) && !(key->modifiers() & ~Qt::KeypadModifier)) {
                field->selectAll();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            m_selectOnRelease = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
            break;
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

// Sizes a form's labels to their text when the form is first shown.
class LabelSizer : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            for (QLabel *label : watched->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                label->adjustSize();
            deleteLater();
        }
        return false;
    }
};

// Both boxes are modal for the whole application and show their text as typed.
QMessageBox::StandardButton runBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escape)
{
    QMessageBox box(icon, applicationTitle(), text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(escape);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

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

const QString &applicationTitle()
{
    static const QString title = QString::fromStdString(
        rimo::applicationTitle(QCoreApplication::applicationFilePath().toStdString(), PathStyle::Posix));
    return title;
}

void prepareForm(QWidget *form, QWidget *firstInTabOrder)
{
    orderFocusChain(form, firstInTabOrder);
    auto *fieldRules = new FieldRules(form);
    auto *buttonRules = new ButtonRules(form);
    // Children come in creation order; raising fields and buttons in that
    // order keeps their own stacking and puts all of them above the labels.
    // raise() reorders children(), so walk a copy.
    const QObjectList children = form->children();
    for (QObject *child : children) {
        if (auto *field = qobject_cast<QLineEdit *>(child)) {
            field->installEventFilter(fieldRules);
            field->raise();
        } else if (auto *button = qobject_cast<QPushButton *>(child)) {
            button->installEventFilter(buttonRules);
            button->raise();
        }
    }
    // Labels are sized with the fonts of the form's style sheet, when the form
    // is first shown: measuring text loads fonts, which a window that may never
    // show should not do at start-up.
    form->installEventFilter(new LabelSizer(form));
}

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

void showMessage(QWidget *parent, const QString &text)
{
    runBox(parent, QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool reportError(QWidget *parent, const std::string &message)
{
    const QString text = QString::fromStdString(errorReport(message));
    return runBox(parent, QMessageBox::Critical, text, QMessageBox::Ok | QMessageBox::Cancel,
                  QMessageBox::Cancel)
        == QMessageBox::Ok;
}

void runAction(QWidget *window, const std::function<void()> &action)
{
    try {
        action();
    } catch (const EConvertError &error) {
        if (!reportError(window, error.message()))
            QCoreApplication::exit(0);
    }
}

} // namespace rimo
