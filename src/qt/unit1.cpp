#include "unit1.h"
#include "ui_unit1.h"

#include "formsupport.h"
#include "game.h"
#include "unit2.h"

TForm1 *Form1 = nullptr;

TForm1::TForm1(rimo::Game &game, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TForm1)
    , m_game(game)
{
    ui->setupUi(this);
    rimo::prepareForm(this, ui->Edit1);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
}

TForm1::~TForm1()
{
    delete ui;
}

void TForm1::Button1Click()
{
    rimo::runAction(this, [this] {
        m_game.start(ui->Edit1->text().toStdString(), ui->Edit2->text().toStdString(), *Form2);
    });
}
