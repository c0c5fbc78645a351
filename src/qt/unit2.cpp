#include "unit2.h"
#include "ui_unit2.h"

#include "formsupport.h"
#include <QWindow>

TForm2 *Form2 = nullptr;

namespace {
// Where the play window's frame first opens on the screen.
constexpr QPoint DesignedPosition(704, 223);
} // namespace

TForm2::TForm2(rimo::Game &game, QWidget *owner)
    : QWidget(nullptr, Qt::Window)
    , ui(new Ui::TForm2)
    , m_game(game)
    , m_owner(owner)
{
    ui->setupUi(this);
    rimo::prepareForm(this, ui->Edit1);
    // Closing only hides it; it never keeps the program running on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
    move(DesignedPosition);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

TForm2::~TForm2()
{
    delete ui;
}

void TForm2::Button1Click()
{
    rimo::runAction(this, [this] { m_game.move(*this); });
}

std::string TForm2::takeText() const
{
    return ui->Edit1->text().toStdString();
}

void TForm2::setTakeText(const std::string &text)
{
    ui->Edit1->setText(QString::fromStdString(text));
}

void TForm2::setCountText(const std::string &text)
{
    rimo::setLabelText(ui->Label5, QString::fromStdString(text));
}

void TForm2::setResultText(const std::string &text)
{
    rimo::setLabelText(ui->Label6, QString::fromStdString(text));
}

void TForm2::setMoveEnabled(bool enabled)
{
    // A focused button that disables itself leaves the window without a
    // focused control; the next activation then focuses the first field.
    if (!enabled && ui->Button1->hasFocus())
        ui->Button1->clearFocus();
    ui->Button1->setEnabled(enabled);
}

bool TForm2::firstIndicatorVisible() const
{
    return !ui->Label3->isHidden();
}

void TForm2::setFirstIndicatorVisible(bool visible)
{
    ui->Label3->setVisible(visible);
}

void TForm2::setSecondIndicatorVisible(bool visible)
{
    ui->Label4->setVisible(visible);
}

void TForm2::show()
{
    // Not a child widget of its owner: a child window would be polished, and
    // its fonts loaded, with the owner at start-up. The window system is told
    // whom it belongs to instead, before it first appears; on Windows that keeps
    // it off the task bar.
    if (m_owner && m_owner->windowHandle()) {
        create();
        if (windowHandle()->transientParent() != m_owner->windowHandle())
            windowHandle()->setTransientParent(m_owner->windowHandle());
    }
    QWidget::show();
    raise();
    activateWindow();
}

void TForm2::showMessage(const std::string &text)
{
    rimo::showMessage(this, QString::fromStdString(text));
}
