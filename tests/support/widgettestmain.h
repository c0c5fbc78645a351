#pragma once

// The widget tests' main: QTEST_MAIN's, ended as the game's main ends, so that
// a test run as a Wayland client ends as the game does there.

#include "application.h"

#include <QApplication>
#include <QTest>

#define RIMO_WIDGET_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        QApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        int code = 0; \
        { \
            TestObject tc; \
            QTEST_SET_MAIN_SOURCE_PATH \
            code = QTest::qExec(&tc, argc, argv); \
        } \
        return rimo::endOfMain(code); \
    }
