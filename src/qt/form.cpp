#include "form.h"

#include "appearance.h"
#include "keyboard.h"
#include "texts.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rimo {

namespace {

// Sizes a form's labels to their text when the form is first shown, with the
// fonts its first polish gave them: measuring text loads fonts, which a window
// that may never show should not do at start-up.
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

} // namespace

void prepareForm(QWidget *form, const FormLayout &layout)
{
    applyDesignedLook(form);
    applyKeyboardRules(form, layout);
    // Children come in creation order; raising fields and buttons in that
    // order keeps their own stacking and puts all of them above the labels.
    // raise() reorders children(), so walk a copy.
    const QObjectList children = form->children();
    for (QObject *child : children)
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QPushButton *>(child))
            static_cast<QWidget *>(child)->raise();
    form->installEventFilter(new LabelSizer(form));
}

void setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

} // namespace rimo
