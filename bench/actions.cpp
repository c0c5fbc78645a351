// Start and Move on the real windows (run it with QT_QPA_PLATFORM=offscreen):
// microseconds per click, the labels' re-layout and the repaint included; and
// the hostile paste: a megabyte in a field, the button pressed, time until the
// error box is on screen, then a check that the game still answers.
// usage: rimo-bench-actions BATCHES

#include "benchstats.h"

#include "actionboundary.h"
#include "game.h"
#include "messageboxes.h"
#include "unit1.h"
#include "unit2.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;
// Each sample is the mean over this many clicks, so the default 15 batches time 3000 Starts and
// 3000 Moves but give 15 figures a row.
constexpr int ClicksPerBatch = 200;

template<typename T>
T *control(QWidget *form, const char *name)
{
    // Both windows have an Edit1 and a Button1, so the search stays among the form's own children.
    // A name that isn't found gives null, and the callers use the result unchecked.
    return form->findChild<T *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

void settle()
{
    // Posted events such as layout and update requests are delivered here, inside the timed span.
    // Without this the cost of a click's repaint would fall into a later measurement.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const int batches = argc > 1 ? std::atoi(argv[1]) : 15;

    rimo::Game game;
    rimo::ActionBoundary boundary(rimo::showErrorReport);
    TForm1 form1(game, boundary);
    Form1 = &form1;
    TForm2 play(game, boundary, &form1);
    auto *form2 = &play;
    Form2 = form2;
    form1.setPlayWindow(play);
    form1.show();
    settle();

    auto *pile = control<QLineEdit>(&form1, "Edit1");
    auto *limit = control<QLineEdit>(&form1, "Edit2");
    auto *start = control<QPushButton>(&form1, "Button1");
    auto *take = control<QLineEdit>(form2, "Edit1");
    auto *move = control<QPushButton>(form2, "Button1");
    pile->setText(QStringLiteral("2000000000"));
    limit->setText(QStringLiteral("3"));
    // This first round is untimed, so the one-off costs of starting a game stay out of the first
    // batch.
    start->click();
    settle();

    std::vector<double> startTimes, moveTimes;
    for (int batch = 0; batch < batches; ++batch) {
        double total = 0;
        for (int i = 0; i < ClicksPerBatch; ++i) {
            // Runs from 1000000 to 2575881 without repeating within a batch, and is set before the
            // clock starts so that filling the field isn't timed.
            pile->setText(QString::number(1000000 + i * 7919)); // a count of another width each time
            const auto t0 = Clock::now();
            start->click();
            settle();
            total += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        }
        startTimes.push_back(total / ClicksPerBatch);

        total = 0;
        for (int i = 0; i < ClicksPerBatch; ++i) {
            take->setText(i % 2 ? QStringLiteral("-999") : QStringLiteral("3")); // the count changes width
            const auto t0 = Clock::now();
            move->click();
            settle();
            total += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        }
        moveTimes.push_back(total / ClicksPerBatch);
    }
    // A disabled button ignores click(), so once a game is over the loop would time clicks that do
    // nothing. This looks at the state the last batch left.
    if (!move->isEnabled() || game.N <= 1) {
        std::fprintf(stderr, "the game ended during the benchmark\n");
        return 1;
    }
    const bench::Figures startFigures = bench::row("action.start", "us/click", startTimes);
    const bench::Figures moveFigures = bench::row("action.move", "us/click", moveTimes);

    // Hostile paste.
    const QString megabyte(1 << 20, QLatin1Char('7'));
    std::vector<double> pasteTimes;
    for (int run = 0; run < batches; ++run) {
        QGuiApplication::clipboard()->setText(megabyte);
        pile->selectAll();
        pile->paste();
        // Declared ahead of the lambda, which captures it by reference; the real start is set just
        // before the click.
        Clock::time_point t0;
        double shownAfter = -1;
        QTimer poll;
        // An interval of 0 fires whenever the event loop is free. The box has to be caught while
        // start->click() is still running, because the poll is stopped as soon as that call
        // returns.
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Read before OK is pressed, so closing the box isn't counted.
            shownAfter = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            poll.stop();
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();
        t0 = Clock::now();
        start->click();
        poll.stop();
        // Still -1 if the poll never saw a visible box.
        if (shownAfter < 0) {
            std::fprintf(stderr, "no error box for the pasted megabyte\n");
            return 1;
        }
        pasteTimes.push_back(shownAfter);

        // Still answering: an ordinary Start goes through.
        pile->setText(QStringLiteral("20"));
        start->click();
        settle();
        // Checks the game's own count and the label, so both the state and the window must have
        // followed the click.
        if (game.N != 20 || control<QLabel>(form2, "Label5")->text() != QStringLiteral("20")) {
            std::fprintf(stderr, "the game did not answer after the paste\n");
            return 1;
        }
    }
    const bench::Figures pasteFigures = bench::row("hostile_paste.to_error_box", "ms", pasteTimes);

    // Goals are only printed beside the medians; missing one leaves the exit status at 0.
    bench::ratio("action.start(us)", startFigures.median, "<100");
    bench::ratio("action.move(us)", moveFigures.median, "<100");
    bench::ratio("hostile_paste(ms)", pasteFigures.median, "<1000");
    return 0;
}
