/*
 * Turns the process into a call of runZvkTool: it picks the kind of Qt application, wraps the
 * standard streams and returns the exit code.
 */
#include "ToolMain.h"
#include "platform/FileSizeLimit.h"

#include "StatsCommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Charts are drawn off screen, with a graphical application object that
    // the other commands do without.
    std::unique_ptr<QCoreApplication> app;
    if (statsCommandDrawsCharts(arguments)) {
        // Has to be set before QApplication is constructed, since the platform plugin is chosen
        // there; the run then needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    letWritesFailAtTheFileSizeLimit();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = runZvkTool(app->arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}
