#pragma once

#include <QWidget>

namespace Ui {
class TForm1;
}

namespace rimo {
class Game;
}

// The setup window: the rules text and the two numbers; its button starts a game.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm1(rimo::Game &game, QWidget *parent = nullptr);
    ~TForm1() override;

    void Button1Click(); // Start

private:
    Ui::TForm1 *ui;
    rimo::Game &m_game;
};

extern TForm1 *Form1;
