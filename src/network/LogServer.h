#pragma once

#include "ServerAddress.h"
#include "SharedChange.h"
#include "StationStatus.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <QVector>

class LogServerWorker;

// The shared log's server as the rest of the program sees it: every call
// returns at once and every answer comes back as a signal on this object's
// thread. The database work runs on a thread of its own.
class LogServer : public QObject {
    Q_OBJECT
public:
    // Follows the feed from after `lastSeq`.
    LogServer(const ServerAddress &address, const QString &station, qint64 lastSeq, QObject *parent = nullptr);
    // Waits for the connection attempt under way, at most its time-out.
    ~LogServer() override;

    void setPassword(const QString &password);
    void send(const QVector<SharedChange> &changes);
    void sendMessage(const QString &text);
    void report(const StationStatus &status);

    bool isOnline() const { return m_online; }
    const QString &failure() const { return m_failure; }
    const ServerAddress &address() const { return m_address; }

signals:
    void stateChanged(bool online, const QString &reason);
    void changesArrived(const QVector<SharedChange> &changes);
    void stationsArrived(const QVector<StationStatus> &stations);
    void messagesArrived(const QVector<StationMessage> &messages);
    void clockOffsetMeasured(qint64 offsetMs);

private:
    ServerAddress m_address;
    QThread m_thread;
    LogServerWorker *m_worker = nullptr;
    bool m_online = false;
    QString m_failure;
};
