#include "application.h"

#include "actionboundary.h"
#include "applicationtitle.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace rimo {

const QString &applicationTitle()
{
    static const QString title = QString::fromStdString(
        rimo::applicationTitle(QCoreApplication::applicationFilePath().toStdString(), PathStyle::Posix));
    return title;
}

void runAction(ActionBoundary &boundary, const std::function<void()> &action)
{
    // Outside a running event loop there is nothing to end, and Qt would keep
    // the request for the next loop to start, a message box's among them.
    if (!boundary.run(action) && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

int endOfMain(int code)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland"))
        return code;
    std::cout.flush();
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    // What the application still holds is reachable from here, so this finds
    // what the program lost, as the check at exit would.
    __lsan_do_leak_check();
#endif
    std::_Exit(code);
}

} // namespace rimo
