#pragma once

#include "SharedChange.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUuid>
#include <QVector>

#include <deque>
#include <functional>

class LogModel;
class QsoChange;

// The log of this computer as one part of the station's shared log. It gives
// each QSO an identity, turns every QSO the log window validates or deletes
// into a change to send, and applies the changes of the feed to the log, so
// that the log holds the same QSOs in the same order on every computer: by
// date and time, and within a minute by the server's number of each QSO's
// first change. The state of a QSO is its change the server numbered last.
//
// What the working file has no room for (identities, the last change
// applied, the changes not yet on the server) lives in a side file written
// just before each save of the working file.
class SharedLog : public QObject {
    Q_OBJECT
public:
    struct Identity {
        QUuid qso;            // null: a row never shared (or the entry row)
        QString station;      // the computer that logged it
        qint64 firstSeq = 0;  // the server's number of its first change, 0 until known
        qint64 lastSeq = 0;   // of the last change applied
        QString lastStation;  // whose change that was
    };

    SharedLog(LogModel &log, const QsoChange &change, QObject *parent = nullptr);

    // Shares the log as the computer `station`; until then the log is left
    // alone and the hooks below do nothing.
    void start(const QString &station);
    void stop();
    bool isActive() const { return m_active; }
    const QString &station() const { return m_station; }

    // The log window validated the QSO of `row`: a new QSO or a correction.
    void qsoValidated(int row);
    // The QSO of `row` is about to be deleted.
    void qsoDeleting(int row);

    // Changes of the feed, in the server's order.
    void apply(const QVector<SharedChange> &changes);

    const QVector<SharedChange> &pending() const { return m_pending; }
    // The feed is read again from after this number.
    qint64 lastSeq() const;
    // The last number of the feed read, held changes or not.
    qint64 feedSeq() const { return m_lastSeq; }
    const Identity &identity(int row) const;
    // The computer that logged the QSO of `row`, empty when unknown.
    QString stationOf(int row) const { return identity(row).station; }

    // The side file beside a working file.
    static QString sideFilePath(const QString &workFilePath);
    // The side file's bytes as the log stands now, made later on another
    // thread from copies taken now.
    std::function<QByteArray()> sideFileContent() const;
    // Reads back the side file of the log just loaded: the identities, the
    // changes not yet sent and the last change applied. When the side file
    // is newer than the working file (the program stopped between the two
    // writes), its QSOs replace the log's. Rows still without an identity
    // are given one and sent: a log begun alone joins the station's log.
    // False when the bytes are no side file (the log is then shared anew).
    // `sideNewer`: the side file was written after the working file.
    bool adoptSideFile(const QByteArray &bytes, bool sideNewer);
    // The same, read from beside the working file.
    bool openSideFile(const QString &workFilePath);

signals:
    void changesToSend(const QVector<SharedChange> &changes);
    // Rows were added, changed or removed by the feed: rescore, save, recount.
    void logChangedRemotely();
    // A QSO of the feed went in (+1) or out (-1) at `row`; rows below moved.
    void rowShifted(int row, int delta);
    // A change made here lost against one of another computer.
    void changeLost(const QString &text);
    void pendingCountChanged(int count);

private:
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowsReset();
    int rowOf(const QUuid &qso);
    void indexRows();
    bool applyOne(const SharedChange &change);
    bool isHeld(int row) const;
    QsoOrder orderOf(int row) const;
    int placeFor(const QsoOrder &order, int skip) const;
    // Puts the QSO of `row` where its order says; returns its row.
    int reposition(int row);
    int insertQso(int at, const LogModel::Row &record, const Identity &identity);
    void removeQso(int row);
    void retryHeld();
    void identifyUnknownRows();
    void queue(SharedChange change);

    LogModel &m_log;
    const QsoChange &m_change;
    bool m_active = false;
    QString m_station;
    std::deque<Identity> m_ids; // by log row
    QHash<QUuid, int> m_rowOf;
    bool m_indexStale = true;
    qint64 m_lastSeq = 0;
    QVector<SharedChange> m_pending;
    // Changes of the feed for a QSO being corrected here, applied when the
    // correction ends.
    QVector<SharedChange> m_held;
    QTimer m_heldRetry;
    bool m_moving = false; // our own row moves are no change of the operator
};
