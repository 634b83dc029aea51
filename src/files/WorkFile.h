#pragma once

#include "WorkFileInfo.h"
#include "log/LogModel.h"
#include "rig/Bands.h"
#include "rig/RigState.h"
#include "station/StationData.h"

#include <QDateTime>
#include <QObject>

#include <functional>

class UserDialogs;

// Saves the log and the station to a working file and loads them back.
// A failed save leaves the previous file whole; a failed load leaves the log
// and the station as they were. Both say why in French.
class WorkFile : public QObject {
    Q_OBJECT
public:
    struct Context {
        LogModel &log;
        StationData &station;
        WorkFileInfo &info;
        Bands &bands;
        const RigState &rig;
        UserDialogs &dialogs;
    };

    explicit WorkFile(Context context, QObject *parent = nullptr);

    // Tests pin the clock; the program uses the local time.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    bool SaveWorkFile(const QString &path);
    bool LoadWorkFile(const QString &path);

signals:
    // The station data were replaced from a loaded file, for the station
    // window to show them.
    void stationLoaded();

private:
    void restoreStation(const StationData &loaded);
    void selectBandOfEntryRow();

    Context m_context;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
};
