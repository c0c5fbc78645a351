#include "application.h"

#include "actionboundary.h"
#include "applicationtitle.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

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

} // namespace rimo
