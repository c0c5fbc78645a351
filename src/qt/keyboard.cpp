#include "keyboard.h"

#include "focusrules.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace rimo {

namespace {

Key keyOf(const QKeyEvent *event)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return Key::Other;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    default:
        // Tab, Shift+Tab and Escape are Qt's own.
        return Key::Other;
    }
}

// Feeds the form's fields and buttons to the shared focus rules and does what
// they answer. Qt steps Tab and Shift+Tab itself, and entering a field by them
// selects its text (QLineEdit does that); a focused button turned off leaves
// the window without a focused control, as a dialog box would.
class FocusRulesFilter : public QObject
{
public:
    FocusRulesFilter(QWidget *form, const FormLayout &layout)
        : QObject(form)
        , m_form(form)
        , m_rules(layout, WhenFocusTurnsOff::LeaveWindow)
    {
        for (const ControlId id : m_rules.tabStops())
            if (QWidget *control = controlOf(id))
                control->installEventFilter(this);
    }

    QWidget *firstTabStop() const { return controlOf(m_rules.tabStops().front()); }

    void setEnabled(QWidget *control, bool enabled)
    {
        const std::optional<ControlId> id = idOf(control);
        if (!enabled && id && control->hasFocus())
            apply(m_rules.turnedOff(*id, usable()), false);
        control->setEnabled(enabled);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *control = static_cast<QWidget *>(watched);
        const std::optional<ControlId> id = idOf(control);
        if (!id)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            return apply(m_rules.key(keyOf(key), *id, usable()), key->isAutoRepeat());
        }
        case QEvent::FocusIn: {
            // Entered by a click, or given back as its window was activated.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            m_rules.focusIn(*id, reason == Qt::MouseFocusReason || reason == Qt::ActiveWindowFocusReason);
            break;
        }
        case QEvent::FocusOut:
            m_rules.focusOut(*id);
            break;
        case QEvent::MouseButtonPress:
            m_rules.pointerDown(*id, control->hasFocus());
            break;
        case QEvent::MouseButtonRelease: {
            auto *field = qobject_cast<QLineEdit *>(control);
            apply(m_rules.pointerUp(*id, field && field->hasSelectedText()), false);
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QWidget *controlOf(ControlId id) const
    {
        const std::string_view name = controlName(id);
        return m_form->findChild<QWidget *>(QString::fromLatin1(name.data(), qsizetype(name.size())),
                                           Qt::FindDirectChildrenOnly);
    }

    std::optional<ControlId> idOf(const QWidget *control) const
    {
        for (const ControlId id : m_rules.tabStops())
            if (controlOf(id) == control)
                return id;
        return std::nullopt;
    }

    FocusRules::Usable usable() const
    {
        return [this](ControlId id) {
            const QWidget *control = controlOf(id);
            return control && control->isEnabled() && !control->isHidden();
        };
    }

    // True when the event stops here.
    bool apply(const FocusAnswer &answer, bool autoRepeat)
    {
        QWidget *control = answer.control ? controlOf(*answer.control) : nullptr;
        switch (answer.action) {
        case FocusAnswer::None:
            return false;
        case FocusAnswer::Consume:
            return true;
        case FocusAnswer::SelectAll:
            if (auto *field = qobject_cast<QLineEdit *>(control))
                field->selectAll();
            return true;
        case FocusAnswer::Press:
            if (auto *button = qobject_cast<QAbstractButton *>(control); button && !autoRepeat)
                button->click();
            return true;
        case FocusAnswer::Focus:
            if (control) {
                control->setFocus(Qt::TabFocusReason);
                if (auto *field = qobject_cast<QLineEdit *>(control); field && answer.selectAll)
                    field->selectAll();
            }
            return true;
        case FocusAnswer::LeaveWindow:
            if (QWidget *focused = m_form->focusWidget())
                focused->clearFocus();
            m_rules.leftWindow();
            return true;
        }
        return false;
    }

    QWidget *m_form;
    FocusRules m_rules;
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

void setControlEnabled(QWidget *control, bool enabled)
{
    for (QObject *child : control->parentWidget()->children()) {
        if (auto *rules = dynamic_cast<FocusRulesFilter *>(child)) {
            rules->setEnabled(control, enabled);
            return;
        }
    }
    control->setEnabled(enabled);
}

QWidget *applyKeyboardRules(QWidget *form, const FormLayout &layout)
{
    auto *rules = new FocusRulesFilter(form, layout);
    QWidget *first = rules->firstTabStop();
    orderFocusChain(form, first);
    auto *firstLineOnly = new FirstLineOnly(form);
    for (QLineEdit *field : form->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        field->setValidator(firstLineOnly);
    return first;
}

} // namespace rimo
