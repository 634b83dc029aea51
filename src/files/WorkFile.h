#pragma once

#include "WorkFileInfo.h"
#include "model/Bands.h"
#include "model/LogModel.h"
#include "model/QsoChange.h"
#include "model/RigState.h"
#include "model/StationData.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

class BackgroundSaver;
class UserDialogs;

// Saves the log and the station to a working file and loads them back.
// A failed save leaves the previous file whole; a failed load leaves the log
// and the station as they were. Both say why in French.
class WorkFile : public QObject {
    Q_OBJECT
public:
    struct Context {
        LogModel &log;
        const QsoChange &change; // the QSO being corrected, saved as it was
        StationData &station;
        WorkFileInfo &info;
        Bands &bands;
        const RigState &rig;
        UserDialogs &dialogs;
    };

    explicit WorkFile(Context context, QObject *parent = nullptr);
    ~WorkFile() override;

    // Tests pin the clock; the program uses the local time.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // Written and on disk when it returns; false, with the reason shown,
    // when it could not be.
    bool SaveWorkFile(const QString &path);
    // The save after each logged QSO. With background saving on, the log is
    // captured now and written on the saver's thread, so the keys never wait
    // for the disk; otherwise it is SaveWorkFile.
    void saveAfterQso(const QString &path);
    void setBackgroundSaving(bool on);
    // Waits for the background writes queued so far.
    void waitForSaves();

    bool LoadWorkFile(const QString &path);

    // A file written just before each save of the working file, on the same
    // thread and in the same order: after a crash it is never older than
    // the working file. Asked with the working file's path; a companion
    // without content writes nothing.
    struct Companion {
        QString path;
        std::function<QByteArray()> content; // runs on the saving thread
    };
    void setCompanion(std::function<Companion(const QString &workFilePath)> companion)
    {
        m_companion = std::move(companion);
    }

    // Makes `path` the file the log is saved to, and clears away what a save
    // killed half-way in an earlier run left beside it.
    void useAsWorkingFile(const QString &path);

signals:
    // The station data were replaced from a loaded file, for the station
    // window to show them.
    void stationLoaded();
    // A file was loaded: the log's rows are new, the entry row is the last.
    void logLoaded();
    // The working file could not be saved: `notice` stays in the log window
    // until a save succeeds again, when it comes back empty.
    void saveNoticeChanged(const QString &notice);
    // `path` became the file the log is saved to.
    void workingFileChosen(const QString &path);

private:
    QByteArray encode() const;
    void reportSaveFailure(const QString &path, const QString &reason);
    // `failure` is empty when the save succeeded.
    void qsoSaveDone(const QString &path, const QString &failure);
    void noteWorkingFileSave(const QString &failure);
    void restoreStation(const StationData &loaded);
    void selectBandOfEntryRow();

    Context m_context;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTime(); };
    std::unique_ptr<BackgroundSaver> m_saver;
    std::function<Companion(const QString &)> m_companion;
    bool m_failing = false;
};
