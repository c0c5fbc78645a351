#include "unit1.h"
#include "ui_unit1.h"

#include "application.h"
#include "form.h"
#include "game.h"
#include "keyboard.h"
#include "layouts.h"
#include "messageboxes.h"
#include "texts.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(rimo::Game &game, rimo::ActionBoundary &boundary, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TForm1)
    , m_game(game)
    , m_boundary(boundary)
{
    ui->setupUi(this);
    rimo::prepareForm(this, rimo::TFORM1);
    ui->Edit1->setAccessibleName(QString::fromUtf8(rimo::PileFieldName));
    ui->Edit2->setAccessibleName(QString::fromUtf8(rimo::LimitFieldName));
    // The labels name the fields beside them: a screen reader reads them with
    // the fields, not again among the window's other texts.
    ui->Label2->setBuddy(ui->Edit1);
    ui->Label3->setBuddy(ui->Edit2);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
}

TForm1::~TForm1()
{
    delete ui;
}

void TForm1::Button1Click()
{
    rimo::runAction(m_boundary, [this] {
        m_game.start(ui->Edit1->text().toStdString(), ui->Edit2->text().toStdString(), *m_playWindow);
    });
}
