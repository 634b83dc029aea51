/*
 * Runs a LogServerWorker on a thread of its own and stands in front of it. Calls are queued to the
 * worker, so they run there in the order they were made, and the worker's signals come back queued
 * because the two objects live on different threads. The last state is copied here, so it can be
 * read without touching the worker.
 */
#include "LogServer.h"

#include "LogServerWorker.h"

#include <QMetaObject>

LogServer::LogServer(const ServerAddress &address, const QString &station, qint64 lastSeq, QObject *parent)
    : QObject(parent), m_address(address)
{
    // Queued signals store their arguments by type, so the types are registered before a signal
    // has to carry them.
    qRegisterMetaType<SharedChange>();
    qRegisterMetaType<QVector<SharedChange>>();
    qRegisterMetaType<StationStatus>();
    qRegisterMetaType<QVector<StationStatus>>();
    qRegisterMetaType<QVector<StationMessage>>();
    m_worker = new LogServerWorker(address, station, lastSeq);
    m_worker->moveToThread(&m_thread);
    m_thread.setObjectName(QStringLiteral("zvk-reseau"));
    // The worker goes with its thread, on its thread: its connection was
    // opened there and must be closed there.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // start() runs on the new thread, where the worker's timers and connection must be made.
    connect(&m_thread, &QThread::started, m_worker, &LogServerWorker::start);
    connect(m_worker, &LogServerWorker::stateChanged, this, [this](bool online, const QString &reason) {
        m_online = online;
        m_failure = reason;
        emit stateChanged(online, reason);
    });
    connect(m_worker, &LogServerWorker::changesArrived, this, &LogServer::changesArrived);
    connect(m_worker, &LogServerWorker::stationsArrived, this, &LogServer::stationsArrived);
    connect(m_worker, &LogServerWorker::messagesArrived, this, &LogServer::messagesArrived);
    connect(m_worker, &LogServerWorker::clockOffsetMeasured, this, &LogServer::clockOffsetMeasured);
    m_thread.start();
}

LogServer::~LogServer()
{
    // quit() lets the call under way finish; wait() is needed because a QThread must not be
    // destroyed while it runs.
    m_thread.quit();
    m_thread.wait();
}

void LogServer::setPassword(const QString &password)
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, password] { worker->setPassword(password); },
                              Qt::QueuedConnection);
}

void LogServer::send(const QVector<SharedChange> &changes)
{
    if (changes.isEmpty())
        return;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, changes] { worker->send(changes); }, Qt::QueuedConnection);
}

void LogServer::sendMessage(const QString &text)
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, text] { worker->sendMessage(text); },
                              Qt::QueuedConnection);
}

void LogServer::report(const StationStatus &status)
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, status] { worker->report(status); },
                              Qt::QueuedConnection);
}
