#pragma once

#include "LogServer.h"
#include "SharedLog.h"
#include "StationStatus.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class LogModel;
class QsoChange;
class WorkFile;
struct WorkFileInfo;

// This computer in the station's network: the shared log and its server,
// what is known of the other computers, the messages between them, and the
// texts the log window and the "Réseau" window show. Without a server the
// log is this computer's alone, exactly as without a network.
class StationNetwork : public QObject {
    Q_OBJECT
public:
    StationNetwork(LogModel &log, const QsoChange &change, WorkFile &workFile, const WorkFileInfo &info,
                   QObject *parent = nullptr);
    ~StationNetwork() override;

    // Shares the working file's log on the server `uri` as the computer
    // `station`. False, with `error` in French, when either cannot be used;
    // the log then goes on alone. An empty `uri` leaves the network.
    bool join(const QString &uri, const QString &station, QString *error = nullptr);
    void leave();
    // The same server and name for another working file.
    void rejoin();
    bool isJoined() const { return m_server != nullptr; }

    void setPassword(const QString &password);
    void sendMessage(const QString &text);
    // What this computer tells the others about itself: its band, and its
    // last QSO and QSO count as the log holds them.
    void report(const QString &band);

    SharedLog &sharedLog() { return m_shared; }
    const SharedLog &sharedLog() const { return m_shared; }
    bool isOnline() const { return m_server && m_server->isOnline(); }
    // Why the server cannot be used, in French; empty when it can.
    QString failure() const;
    QString serverShown() const { return m_server ? m_server->address().shown() : QString(); }
    const QString &station() const { return m_shared.station(); }
    // The computers heard from lately, this one included.
    QVector<StationStatus> stations() const;
    const QVector<StationMessage> &messages() const { return m_messages; }
    qint64 clockOffsetMs() const { return m_clockOffsetMs; }
    int waiting() const { return int(m_shared.pending().size()); }

    // The log window's header: "Réseau : 3 postes", "Réseau : hors ligne – 5
    // QSO en attente"; empty without a network.
    QString headerText() const;

    // A computer not heard from for this long is no longer counted.
    static constexpr qint64 kSilentSeconds = 30;
    // Clock differences above this are warned.
    static constexpr qint64 kClockWarningMs = 2000;

signals:
    // Anything the header or the "Réseau" window shows changed.
    void stateChanged();
    // A line for the log window's status line.
    void notice(const QString &text);

private:
    LogModel &m_log;
    WorkFile &m_workFile;
    const WorkFileInfo &m_info;
    SharedLog m_shared;
    std::unique_ptr<LogServer> m_server;
    QString m_uri;
    QString m_password;
    QVector<StationStatus> m_stations;
    QVector<StationMessage> m_messages;
    qint64 m_clockOffsetMs = 0;
};
