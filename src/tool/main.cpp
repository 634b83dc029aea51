#include "ToolMain.h"
#include "files/FileSizeLimit.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    letWritesFailAtTheFileSizeLimit();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = runZvkTool(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}
