#include "applicationicon.h"

#include "x11.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <array>

// The icon's images are compiled into this library; a static library's
// resources must be registered by hand, and not from inside a namespace.
static void initIconResources()
{
    Q_INIT_RESOURCE(rimo);
}

namespace rimo {

namespace {

constexpr std::array<int, 6> IconSizes = {256, 128, 64, 48, 32, 16};

// One of the application icon's images. Its format is named rather than
// guessed: guessing loads every image plug-in.
QImage iconImage(int size)
{
    initIconResources();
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

// The application icon for `mainWindow` and every window after it.
void setApplicationIcon(QWidget *mainWindow)
{
    if (onX11())
        setX11Icon(mainWindow, IconSizes, iconImage); // later windows get theirs from giveIcon()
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

void setApplicationIconAfterFirstPaint(QWidget *mainWindow)
{
    mainWindow->winId();
    mainWindow->windowHandle()->installEventFilter(new IconAfterFirstPaint(mainWindow));
}

void giveIcon(QWidget *window)
{
    if (onX11())
        setX11Icon(window, IconSizes, iconImage);
}

} // namespace rimo
