#include "unit2.h"
#include "ui_unit2.h"

#include "accessibility.h"
#include "application.h"
#include "applicationicon.h"
#include "form.h"
#include "keyboard.h"
#include "layouts.h"
#include "messageboxes.h"
#include "placement.h"
#include "texts.h"
#include "x11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>

#include <cmath>

TForm2 *Form2 = nullptr;

TForm2::TForm2(rimo::Game &game, rimo::ActionBoundary &boundary, QWidget *owner)
    : QWidget(nullptr, Qt::Window)
    , ui(new Ui::TForm2)
    , m_game(game)
    , m_boundary(boundary)
    , m_owner(owner)
{
    ui->setupUi(this);
    m_announcer = new rimo::Announcer(this);
    rimo::prepareForm(this, rimo::TFORM2);
    // No label names the take field.
    ui->Edit1->setAccessibleName(QString::fromUtf8(rimo::TakeFieldName));
    // Closing only hides it; it never keeps the program running on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    if (m_owner)
        m_owner->installEventFilter(this);
    ui->Edit1->installEventFilter(this);
    ui->Button1->installEventFilter(this);
}

TForm2::~TForm2()
{
    if (m_owner)
        m_owner->removeEventFilter(this);
    delete ui;
}

void TForm2::Button1Click()
{
    rimo::runAction(m_boundary, [this] { m_game.move(*this); });
}

std::string TForm2::takeText() const
{
    return ui->Edit1->text().toStdString();
}

QWidget *TForm2::control(rimo::ControlId id) const
{
    const std::string_view name = rimo::controlName(id);
    return findChild<QWidget *>(QString::fromUtf8(name.data(), qsizetype(name.size())), Qt::FindDirectChildrenOnly);
}

void TForm2::setControlText(rimo::ControlId id, std::string_view text)
{
    const QString shown = QString::fromUtf8(text.data(), qsizetype(text.size()));
    QWidget *widget = control(id);
    if (auto *label = qobject_cast<QLabel *>(widget))
        rimo::setLabelText(label, shown);
    else if (auto *field = qobject_cast<QLineEdit *>(widget))
        field->setText(shown);
}

void TForm2::setControlShown(rimo::ControlId id, bool shown)
{
    control(id)->setVisible(shown);
}

void TForm2::setControlEnabled(rimo::ControlId id, bool enabled)
{
    rimo::setControlEnabled(control(id), enabled);
}

// Kept with the field and the button, which Orca reads with the focus, and
// a notification, which a braille display shows too.
void TForm2::tell(std::string_view status, rimo::Telling how)
{
    m_status = QString::fromUtf8(status.data(), qsizetype(status.size()));
    if (how == rimo::Telling::AtOnce) {
        rimo::describeForScreenReaders({ui->Edit1, ui->Button1}, m_status);
        m_announcer->say(m_status);
        return;
    }
    // As the window opens, a screen reader reads the control that gets the
    // keyboard, and then the notification, whose text a braille display
    // shows after the control's line; a notification before the control
    // would be cut short by it. The field, which gets the keyboard first, is
    // described only once it has been left: read with it, the state would be
    // heard twice.
    rimo::describeForScreenReaders({ui->Edit1}, QString());
    rimo::describeForScreenReaders({ui->Button1}, m_status);
    m_sayOnArrival = true;
}

void TForm2::show()
{
    // Qt counts a minimised window as visible, so showing alone would leave it
    // iconic.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    m_minimizedWithOwner = false;
    QWidget::show();
    raise();
    activateWindow();
}

void TForm2::showMessage(const std::string &text)
{
    rimo::showMessage(this, QString::fromStdString(text));
}

void TForm2::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Not a child widget of its owner: a child window would be polished,
        // and its fonts loaded, with the owner at start-up. The window system is
        // told whom it belongs to instead, each time before it appears.
        // Placed before the native window exists, the position is the frame's.
        // Later showings keep where the player left it.
        const std::optional<rimo::Point> designed = m_place.firstShowing(rimo::PlayDesignedPosition);
        if (designed)
            placeOnScreen(*designed);
        create();
        if (m_owner) {
            m_owner->winId();
            windowHandle()->setTransientParent(m_owner->windowHandle());
        }
        rimo::keepOffTaskBar(this);
        if (designed)
            rimo::giveIcon(this);
    }
    // Closed while active, it hands activation to the window it belongs to,
    // whatever the window manager would pick.
    const bool handOver = !visible && isVisible() && isActiveWindow() && m_owner && m_owner->isVisible();
    QWidget::setVisible(visible);
    if (!visible)
        m_minimizedWithOwner = false;
    if (handOver)
        m_owner->activateWindow();
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == ui->Edit1 || watched == ui->Button1) && event->type() == QEvent::FocusIn
        && m_sayOnArrival) {
        m_sayOnArrival = false;
        // After the control has told the screen reader it has the focus.
        QMetaObject::invokeMethod(this, [this] { m_announcer->say(m_status); }, Qt::QueuedConnection);
    }
    if (watched == ui->Edit1 && event->type() == QEvent::FocusOut)
        rimo::describeForScreenReaders({ui->Edit1}, m_status);
    // Minimising the owner takes this window with it; restoring the owner
    // brings it back, unless it had been minimised on its own.
    if (watched == m_owner && event->type() == QEvent::WindowStateChange) {
        if (m_owner->isMinimized()) {
            if (isVisible() && !isMinimized()) {
                m_minimizedWithOwner = true;
                setWindowState(windowState() | Qt::WindowMinimized);
            }
        } else if (m_minimizedWithOwner) {
            m_minimizedWithOwner = false;
            setWindowState(windowState() & ~Qt::WindowMinimized);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The designed place, unless the frame would not fit the screen there. The
// frame is not decorated yet; the owner's decoration, from the same window
// manager, stands in for its own.
void TForm2::placeOnScreen(rimo::Point designed)
{
    QSize frame = frameGeometry().size();
    if (m_owner && m_owner->isVisible())
        frame = frame.expandedTo(size() + (m_owner->frameGeometry().size() - m_owner->size()));
    QScreen *screen = QGuiApplication::screenAt(QPoint(designed.x, designed.y));
    if (!screen)
        screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen();
    // At a fractional scale the frame's logical size is rounded, and may come
    // out a pixel short of what the screen will hold.
    const qreal ratio = screen->devicePixelRatio();
    if (ratio != std::floor(ratio))
        frame += QSize(1, 1);
    const QRect area = screen->availableGeometry();
    const rimo::Point placed = rimo::placeWithin(designed,
                                                 {frame.width(), frame.height()},
                                                 {{area.x(), area.y()}, {area.width(), area.height()}});
    move(placed.x, placed.y);
}
