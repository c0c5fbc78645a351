#include "appearance.h"

#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace rimo {

namespace {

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

} // namespace

void applyDesignedLook(QWidget *form)
{
    // The colours the layout gives a control stay on top of the designed ones.
    form->setPalette(designedPalette(form->palette().color(QPalette::Window)));
    form->installEventFilter(new FontsOnPolish(form));
}

} // namespace rimo
