#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace rimo {

namespace {

// A single-line field: its text, selection and cursor, and editing, for a
// screen reader.
class FieldAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface
{
public:
    explicit FieldAccessible(QLineEdit *field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {
    }

    // The result travels as void*, so each cast must first pick the right base: the text and
    // editing parts lie at different addresses within the object. Other types are left to
    // QAccessibleWidget.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Only the value comes from the field; name, description and the rest come from the base
    // class.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return field()->text();
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString &text) override
    {
        if (kind == QAccessible::Value)
            field()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !field()->isReadOnly();
        state.readOnly = field()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // Selection and cursor.
    void selection(int index, int *start, int *end) const override
    {
        *start = *end = 0;
        // Both ends are already 0 here, which is the answer for an index other than 0 or for no
        // selection.
        if (index != 0 || !field()->hasSelectedText())
            return;
        *start = field()->selectionStart();
        *end = field()->selectionEnd();
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    // A line edit holds a single selection, so adding one replaces the old.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            field()->deselect();
    }
    void setSelection(int index, int start, int end) override
    {
        // The interface speaks of an end, QLineEdit of a length: 2 to 5 becomes start 2, length 3.
        if (index == 0)
            field()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }

    // Text.
    QString text(int start, int end) const override { return field()->text().mid(start, end - start); }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int offset) const override
    {
        // Measured from the cursor, whose place the field knows.
        const QLineEdit *edit = field();
        const QString text = edit->text();
        // An offset equal to the length is a valid cursor place but has no character, hence the
        // empty rectangle.
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics = edit->fontMetrics();
        const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // Take "205" in digits 9 pixels wide with the cursor at the end, 31 from the left: the
        // character at offset 1 starts at 31 + 9 - 27 = 13.
        const int left = cursor.left() + metrics.horizontalAdvance(text.left(offset))
            - metrics.horizontalAdvance(text.left(edit->cursorPosition()));
        const QRect rect(left, cursor.top(), metrics.horizontalAdvance(text.mid(offset, 1)), cursor.height());
        // Screen readers work in screen coordinates, so the corner is mapped; the size stays as it
        // is.
        return QRect(edit->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }
    // The field scrolls to keep its cursor in view, so moving the cursor brings the end of the
    // range into sight.
    void scrollToSubstring(int, int end) override { field()->setCursorPosition(end); }
    // The whole text is one run, with no formatting.
    QString attributes(int, int *start, int *end) const override
    {
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Editing.
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }
    // Deleting and inserting also come through here, with an empty text or an empty range.
    // Replacing 1 to 2 of "205" by "7" gives "275". setText() then moves the cursor to the end and
    // clears the selection and the undo history.
    void replaceText(int start, int end, const QString &text) override
    {
        QString now = field()->text();
        now.replace(start, end - start, text);
        field()->setText(now);
    }

private:
    QLineEdit *field() const { return static_cast<QLineEdit *>(widget()); }
};

QAccessibleInterface *forms(const QString &key, QObject *object)
{
    // A form, a top-level window of the game: a dialog.
    if ((key == QLatin1String("TForm1") || key == QLatin1String("TForm2")) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Dialog);
    if (key == QLatin1String("QLineEdit"))
        return new FieldAccessible(static_cast<QLineEdit *>(object));
    if (key == QLatin1String("rimo::Announcer"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StatusBar);
    if (key == QLatin1String("rimo::Notification"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    // The static initialiser runs on the first call only, and the comma expression turns the void
    // call into a value to store.
    static const bool installed = (QAccessible::installFactory(forms), true);
    Q_UNUSED(installed);
}

void describeForScreenReaders(std::initializer_list<QWidget *> controls, const QString &text)
{
    // Qt tells screen readers of every change it is given, and Orca may say
    // a changed description of the focused control: the same text is no
    // change.
    for (QWidget *control : controls)
        if (control->accessibleDescription() != text)
            control->setAccessibleDescription(text);
}

Announcer::Announcer(QWidget *window)
    : QWidget(window)
    , m_notification(new Notification(this))
    , m_message(new QLabel(m_notification))
{
    for (QWidget *part : std::initializer_list<QWidget *>{this, m_notification, m_message}) {
        part->setGeometry(0, 0, 0, 0);
        part->setFocusPolicy(Qt::NoFocus);
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The message is never on the screen: the window's own labels show the
    // state, and a screen reader reading the window reads those.
    m_message->hide();
    m_notification->hide();
}

void Announcer::say(const QString &text)
{
    // A notification of the status bar is read as it appears: spoken whole,
    // its message (the label inside it, on the screen or not) flashed on a
    // braille display and kept in the screen reader's list of notifications.
    // It has no name of its own, which would be spoken before the message.
    m_notification->hide();
    m_message->setText(text);
    m_notification->show();
}

} // namespace rimo
