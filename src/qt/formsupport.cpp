#include "formsupport.h"

#include "integertext.h"
#include "texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <QVariant>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The icon's images are compiled into this library; a static library's
// resources must be registered by hand, and not from inside a namespace.
static void initResources()
{
    Q_INIT_RESOURCE(rimo);
}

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

// The colours the windows were designed on, whatever the desktop's theme: its
// background as the layout gives it, black text, white fields, light button
// faces, and a selection that stays readable. Colours a layout gives a control
// of its own are set on top of this.
QPalette designedPalette(const QColor &background)
{
    struct RoleColours
    {
        QPalette::ColorRole role;
        QColor normal;
        QColor disabled;
    };
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor face(240, 240, 240);
    const QColor grey(109, 109, 109);
    const RoleColours roles[] = {
        {QPalette::Window, background, background},
        {QPalette::WindowText, black, grey},
        {QPalette::Base, white, face},
        {QPalette::AlternateBase, QColor(247, 247, 247), QColor(247, 247, 247)},
        {QPalette::Text, black, grey},
        {QPalette::PlaceholderText, QColor(0, 0, 0, 128), QColor(0, 0, 0, 128)},
        {QPalette::Button, face, face},
        {QPalette::ButtonText, black, QColor(120, 120, 120)},
        {QPalette::BrightText, white, white},
        {QPalette::Light, white, white},
        {QPalette::Midlight, QColor(227, 227, 227), QColor(227, 227, 227)},
        {QPalette::Mid, QColor(160, 160, 160), QColor(160, 160, 160)},
        {QPalette::Dark, QColor(160, 160, 160), QColor(160, 160, 160)},
        {QPalette::Shadow, QColor(105, 105, 105), QColor(105, 105, 105)},
        {QPalette::Highlight, QColor(0, 120, 215), QColor(0, 120, 215)},
        {QPalette::HighlightedText, white, white},
        {QPalette::Link, QColor(0, 0, 255), QColor(0, 0, 255)},
        {QPalette::LinkVisited, QColor(128, 0, 128), QColor(128, 0, 128)},
        {QPalette::ToolTipBase, QColor(255, 255, 225), QColor(255, 255, 225)},
        {QPalette::ToolTipText, black, black},
    };
    QPalette palette;
    for (const RoleColours &entry : roles) {
        palette.setColor(QPalette::Active, entry.role, entry.normal);
        palette.setColor(QPalette::Inactive, entry.role, entry.normal);
        palette.setColor(QPalette::Disabled, entry.role, entry.disabled);
    }
    return palette;
}

// A layout gives its fonts in a property of their own, their heights in
// pixels (which a .ui font cannot hold) in another; a control without a font of
// its own takes its window's. They are applied when the window is first
// polished, before it shows: a field lays its text out, loading its font, as
// soon as it has one, which a window that may never show should not do at
// start-up.
void applyDesignedFont(QWidget *widget)
{
    const QVariant designed = widget->property("designedFont");
    const QVariant pixelSize = widget->property("pixelSize");
    if (!designed.isValid() && !pixelSize.isValid())
        return;
    QFont font = designed.isValid() ? designed.value<QFont>() : QFont();
    if (pixelSize.isValid())
        font.setPixelSize(pixelSize.toInt());
    widget->setFont(font);
}

class FontsOnPolish : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *form = static_cast<QWidget *>(watched);
        // Qt polishes every new widget from the event loop; a hidden window is
        // polished when it is shown (or asked to be).
        if (event->type() == QEvent::PolishRequest && !form->isVisible())
            return true;
        if (event->type() == QEvent::Polish) {
            applyDesignedFont(form);
            for (QWidget *control : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                applyDesignedFont(control);
            deleteLater();
        }
        return false;
    }
};

// A message box wraps its text at spaces only, so a long run without one (a
// number of a few hundred digits) would widen the box past the screen's edge
// and cut the line off. Such runs get invisible break opportunities (zero-width
// spaces) between their characters; shorter runs, words among them, keep
// breaking only at spaces.
constexpr qsizetype LongestUnbrokenRun = 24;
constexpr QChar BreakOpportunity(0x200B);

QString breakableText(const QString &text)
{
    QString shown;
    shown.reserve(text.size() * 2);
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        const QStringView run = QStringView(text).mid(runStart, end - runStart);
        if (run.size() <= LongestUnbrokenRun) {
            shown += run;
            return;
        }
        for (qsizetype i = 0; i < run.size(); ++i) {
            shown += run.at(i);
            // Never between the halves of a surrogate pair.
            if (i + 1 < run.size() && !run.at(i).isHighSurrogate())
                shown += BreakOpportunity;
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSpace()) {
            flushRun(i);
            shown += text.at(i);
            runStart = i + 1;
        }
    }
    flushRun(text.size());
    return shown;
}

// Both boxes are modal for the whole application and show their text as typed.
QMessageBox::StandardButton runBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escape)
{
    const QString shown = breakableText(text);
    QMessageBox box(icon, applicationTitle(), shown, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(escape);
    giveIcon(&box);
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

constexpr std::array<int, 6> IconSizes = {256, 128, 64, 48, 32, 16};

// One of the application icon's images. Its format is named rather than
// guessed: guessing loads every image plug-in.
QImage iconImage(int size)
{
    initResources();
    QImageReader reader(QStringLiteral(":/icons/rimo-%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The application icon for Qt's own use, each image decoded when asked for
// and not kept.
class IconImages : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return QPixmap::fromImage(iconImage(fitting(size)));
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        return QSize(fitting(size), fitting(size)).boundedTo(size);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : IconSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }
    QIconEngine *clone() const override { return new IconImages; }

private:
    // The smallest image at least as large as asked for, or the largest.
    static int fitting(const QSize &size)
    {
        int best = IconSizes.front();
        for (int candidate : IconSizes)
            if (candidate >= size.width() && candidate >= size.height())
                best = candidate;
        return best;
    }
};

// The X11 connection, when the windows are on X11.
xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, std::uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// On X11 a window's icon is its _NET_WM_ICON property: each size as width,
// height and pixels. Qt builds it from an icon's images decoded all at once,
// converted and copied into one growing buffer; appended here image by image,
// as each is decoded, it costs start-up a fraction of the memory.
void setX11Icon(xcb_connection_t *connection, QWidget *window)
{
    const xcb_atom_t icon = internAtom(connection, "_NET_WM_ICON");
    if (icon == XCB_ATOM_NONE)
        return;
    const auto id = xcb_window_t(window->winId());
    xcb_delete_property(connection, id, icon);
    for (int size : IconSizes) {
        QImage image = iconImage(size);
        if (image.isNull())
            continue;
        if (image.format() != QImage::Format_ARGB32) // the property's ARGB, one 32-bit number a pixel
            image = std::move(image).convertToFormat(QImage::Format_ARGB32);
        const std::uint32_t header[] = {std::uint32_t(image.width()), std::uint32_t(image.height())};
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, icon, XCB_ATOM_CARDINAL, 32, 2, header);
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, icon, XCB_ATOM_CARDINAL, 32,
                            std::uint32_t(image.width() * image.height()), image.constBits());
        xcb_flush(connection);
    }
}

// The application icon for `mainWindow` and every window after it.
void setApplicationIcon(QWidget *mainWindow)
{
    if (xcb_connection_t *connection = x11Connection())
        setX11Icon(connection, mainWindow); // later windows get theirs from giveIcon()
    else
        QApplication::setWindowIcon(QIcon(new IconImages));
}

// Sets the icon on the window's first exposure, once the event loop is free.
class IconAfterFirstPaint : public QObject
{
public:
    explicit IconAfterFirstPaint(QWidget *mainWindow)
        : QObject(mainWindow)
        , m_mainWindow(mainWindow)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                setApplicationIcon(m_mainWindow);
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget *m_mainWindow;
};

} // namespace

const QString &applicationTitle()
{
    static const QString title = QString::fromStdString(
        rimo::applicationTitle(QCoreApplication::applicationFilePath().toStdString(), PathStyle::Posix));
    return title;
}

void prepareForm(QWidget *form, QWidget *firstInTabOrder)
{
    // The colours the layout gives a control stay on top of the designed ones.
    form->setPalette(designedPalette(form->palette().color(QPalette::Window)));
    form->installEventFilter(new FontsOnPolish(form));
    orderFocusChain(form, firstInTabOrder);
    auto *fieldRules = new FieldRules(form);
    auto *firstLineOnly = new FirstLineOnly(form);
    auto *buttonRules = new ButtonRules(form);
    // Children come in creation order; raising fields and buttons in that
    // order keeps their own stacking and puts all of them above the labels.
    // raise() reorders children(), so walk a copy.
    const QObjectList children = form->children();
    for (QObject *child : children) {
        if (auto *field = qobject_cast<QLineEdit *>(child)) {
            field->installEventFilter(fieldRules);
            field->setValidator(firstLineOnly);
            field->raise();
        } else if (auto *button = qobject_cast<QPushButton *>(child)) {
            button->installEventFilter(buttonRules);
            button->raise();
        }
    }
    // Labels are sized when the form is first shown, with the fonts its first
    // polish gave them: measuring text loads fonts, which a window that may
    // never show should not do at start-up.
    form->installEventFilter(new LabelSizer(form));
}

void keepOffTaskBar(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskBar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskBar == XCB_ATOM_NONE)
        return;
    // Qt keeps the states it finds on the window when it maps it.
    const auto id = xcb_window_t(window->winId());
    xcb_get_property_reply_t *current = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, id, state, XCB_ATOM_ATOM, 0, 1024), nullptr);
    bool present = false;
    if (current && current->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(current));
        const auto *end = atoms + xcb_get_property_value_length(current) / 4;
        present = std::find(atoms, end, skipTaskBar) != end;
    }
    std::free(current);
    if (!present)
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skipTaskBar);
    xcb_flush(connection);
}

void giveIcon(QWidget *window)
{
    if (xcb_connection_t *connection = x11Connection())
        setX11Icon(connection, window);
}

void setApplicationIconAfterFirstPaint(QWidget *mainWindow)
{
    mainWindow->winId();
    mainWindow->windowHandle()->installEventFilter(new IconAfterFirstPaint(mainWindow));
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
