#pragma once

#include <QWidget>

namespace Ui {
class TForm1;
}

namespace rimo {
class ActionBoundary;
class Game;
}

// The setup window: the rules text and the two numbers; its button starts a game.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    TForm1(rimo::Game &game, rimo::ActionBoundary &boundary, QWidget *parent = nullptr);
    ~TForm1() override;

    void Button1Click(); // Start

private:
    Ui::TForm1 *ui;
    rimo::Game &m_game;
    rimo::ActionBoundary &m_boundary;
};

extern TForm1 *Form1;
