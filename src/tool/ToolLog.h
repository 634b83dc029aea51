#pragma once

#include "files/WorkFileInfo.h"
#include "log/LogModel.h"
#include "rig/Bands.h"
#include "rig/RigState.h"
#include "station/StationData.h"

class CountryResolver;
class UserDialogs;

// A working file loaded the way the program loads it, without a rig.
struct ToolLog {
    LogModel log;
    StationData station;
    WorkFileInfo info;
    Bands bands;
    RigState rig;

    bool load(const QString &path, UserDialogs &dialogs);
    // Rescores every QSO as the log window's recalculation does and gives
    // the score line.
    QString rescore(CountryResolver &countries, UserDialogs &dialogs);
};
