#pragma once

#include "game.h"

#include <QWidget>

namespace Ui {
class TForm2;
}

// The play window: the count, whose turn it is, and the field and button for
// each move. Start and Move reach it only through rimo::PlayWindow.
class TForm2 : public QWidget, public rimo::PlayWindow
{
    Q_OBJECT

public:
    // `owner` is the window the play window belongs to: the desktop keeps the
    // two together as one application. It must outlive this window.
    explicit TForm2(rimo::Game &game, QWidget *owner = nullptr);
    ~TForm2() override;

    void Button1Click(); // Move

    std::string takeText() const override;
    void setTakeText(const std::string &text) override;
    void setCountText(const std::string &text) override;
    void setResultText(const std::string &text) override;
    void setMoveEnabled(bool enabled) override;
    bool firstIndicatorVisible() const override;
    void setFirstIndicatorVisible(bool visible) override;
    void setSecondIndicatorVisible(bool visible) override;
    void show() override;
    void showMessage(const std::string &text) override;

private:
    Ui::TForm2 *ui;
    rimo::Game &m_game;
    QWidget *m_owner;
};

extern TForm2 *Form2;
