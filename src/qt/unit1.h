#pragma once

#include <QWidget>

namespace Ui {
class TForm1;
}

namespace rimo {
class ActionBoundary;
class Game;
class PlayWindow;
}

// The setup window: the rules text and the two numbers; its button starts a game.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    TForm1(rimo::Game &game, rimo::ActionBoundary &boundary, QWidget *parent = nullptr);
    ~TForm1() override;

    void Button1Click(); // Start

    // The window Start shows the game in; the play window is made after this one.
    void setPlayWindow(rimo::PlayWindow &window) { m_playWindow = &window; }

private:
    Ui::TForm1 *ui;
    rimo::Game &m_game;
    rimo::PlayWindow *m_playWindow = nullptr;
    rimo::ActionBoundary &m_boundary;
};

extern TForm1 *Form1;
