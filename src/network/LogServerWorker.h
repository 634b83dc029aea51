#pragma once

#include "ServerAddress.h"
#include "SharedChange.h"
#include "StationStatus.h"

#include <QObject>
#include <QString>
#include <QVector>

class QSqlDatabase;
class QTimer;

// The only place that talks to the database, on a thread of its own: it
// connects (and reconnects, on a timer), makes or brings up to date the
// schema, stores the changes handed to it, and follows the change feed from
// the last number it has. Every result goes back as a signal; nothing here
// waits for the log window, and the log window never waits for it.
class LogServerWorker : public QObject {
    Q_OBJECT
public:
    LogServerWorker(ServerAddress address, QString station, qint64 lastSeq, QObject *parent = nullptr);
    ~LogServerWorker() override;

    static constexpr int kSchemaVersion = 1;

public slots:
    void start();
    void setPassword(const QString &password);
    // Kept until stored; sent again after every reconnection.
    void send(const QVector<SharedChange> &changes);
    void sendMessage(const QString &text);
    void report(const StationStatus &status);

signals:
    // `reason` says in French why the server cannot be used, empty when it can.
    void stateChanged(bool online, const QString &reason);
    // Changes of the feed in the server's order, a page at a time.
    void changesArrived(const QVector<SharedChange> &changes);
    void stationsArrived(const QVector<StationStatus> &stations);
    void messagesArrived(const QVector<StationMessage> &messages);
    void clockOffsetMeasured(qint64 offsetMs);

private:
    void tryConnect();
    bool makeSchema(QSqlDatabase &db);
    void fetch();
    void flushOutbox();
    void heartbeat();
    void fail(const QString &reason);

    ServerAddress m_address;
    QString m_station;
    QString m_connection;
    qint64 m_lastSeq = 0;
    qint64 m_lastMessage = -1; // the messages before this run are not shown
    bool m_online = false;
    QString m_lastReason;
    QVector<SharedChange> m_outbox;
    StationStatus m_status;
    qint64 m_clockOffsetMs = 0;
    QTimer *m_retry = nullptr;
    QTimer *m_poll = nullptr;
};
