#pragma once

#include "files/WorkFileInfo.h"
#include "model/Bands.h"
#include "model/LogModel.h"
#include "model/RigState.h"
#include "model/StationData.h"

#include <QTextStream>

#include <optional>

class CountryResolver;
struct ToolArguments;
class UserDialogs;

// A working file loaded the way the program loads it, without a rig.
struct ToolLog {
    LogModel log;
    StationData station;
    WorkFileInfo info;
    Bands bands;
    RigState rig;

    bool load(const QString &path, UserDialogs &dialogs);
    // The working file of the arguments, or with --serveur the station's
    // shared log read from its server (the station data then come from the
    // working file when one is given too).
    bool load(const ToolArguments &args, UserDialogs &dialogs, QTextStream &err);
    // The log and the country file of the arguments, loaded and rescored:
    // the score line, or nothing when a file could not be read (said on err).
    std::optional<QString> loadRescored(const ToolArguments &args, UserDialogs &dialogs, QTextStream &err);

private:
    // Rescores every QSO as the log window's recalculation does and gives
    // the score line.
    QString rescore(CountryResolver &countries, UserDialogs &dialogs);
};
