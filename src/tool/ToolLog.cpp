#include "ToolLog.h"

#include "files/WorkFile.h"

bool ToolLog::load(const QString &path, UserDialogs &dialogs)
{
    WorkFile workFile({log, station, info, bands, rig, dialogs});
    return workFile.LoadWorkFile(path);
}
