#pragma once

#include "game.h"
#include "placement.h"

namespace rimo {
class ActionBoundary;
class Announcer;
}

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
    // two together as one application, with one task-bar entry, and minimising
    // the owner takes the play window with it. It must outlive this window.
    TForm2(rimo::Game &game, rimo::ActionBoundary &boundary, QWidget *owner = nullptr);
    ~TForm2() override;

    void Button1Click(); // Move

    std::string takeText() const override;
    void setControlText(rimo::ControlId id, std::string_view text) override;
    void setControlShown(rimo::ControlId id, bool shown) override;
    void setControlEnabled(rimo::ControlId id, bool enabled) override;
    void tell(std::string_view status, rimo::Telling how) override;
    void show() override; // shows it, restored if minimised, in front and active
    void showMessage(const std::string &text) override;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeOnScreen(rimo::Point designed);
    QWidget *control(rimo::ControlId id) const;

    Ui::TForm2 *ui;
    rimo::Game &m_game;
    rimo::ActionBoundary &m_boundary;
    QWidget *m_owner;
    rimo::Announcer *m_announcer;
    rimo::WindowPlace m_place; // placed, and so given its icon
    bool m_minimizedWithOwner = false;
    QString m_status;           // the state in words, as last told
    bool m_sayOnArrival = false; // said once the keyboard is in the window
};

extern TForm2 *Form2;
