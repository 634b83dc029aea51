/*
 * Settles a download's outcome once and waits for that end in a nested event loop.
 */
#include "Downloader.h"

#include <QEventLoop>

void Download::finish(bool ok)
{
    if (finished())
        return;
    m_state = ok ? State::Succeeded : State::Failed;
    emit ended(ok);
}

void waitInEventLoop(Download &download)
{
    // A download can end inside start(), before anything is connected; the loop would then never
    // be told to quit.
    if (download.finished())
        return;
    QEventLoop loop;
    QObject::connect(&download, &Download::ended, &loop, &QEventLoop::quit);
    loop.exec();
}
