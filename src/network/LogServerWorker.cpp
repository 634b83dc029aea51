/*
 * Keeps one PostgreSQL connection and exchanges changes, station states and messages over it.
 * tryConnect() opens it, readies the schema, subscribes to notifications, then runs heartbeat(),
 * flushOutbox() and fetch() once; after that a repeating timer and the notifications drive the
 * work. Errors go through fail(), which closes the connection and starts the retry timer leading
 * back to tryConnect(). The outbox, the last feed number and the last message number outlive a
 * lost connection, so work resumes where it stopped. The methods share this state without locks,
 * so they must all run on the worker's thread.
 */
#include "LogServerWorker.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace {

// Kept in lower case: PostgreSQL folds the unquoted name in NOTIFY to lower case, and an arriving
// name is compared with this one as it stands.
const QString kChannel = QStringLiteral("zvk_changes");
// Two computers making the schema at once, or storing changes at once, take
// turns on these locks.
constexpr int kSchemaLock = 472101;
// Without this lock one computer could take number 41 and another 42, and 42 be committed first: a
// reader that had moved on to 42 would then ask for numbers above 42 and miss 41.
constexpr int kFeedLock = 472102;
// A page of the feed: a late computer catches up in a few round trips.
constexpr int kPage = 5000;
// The feed is also read on this beat, and the computers' states exchanged:
// a notification lost on the way costs no more than this.
constexpr int kBeatMs = 2000;
// Counted from the failure, so a slow attempt is over before the next one is due.
constexpr int kRetryMs = 2000;

// The tests run from the most precise to the broadest. A refused password may come in a text that
// also speaks of the connection, so the test on "connection" has to stay last or it would hide the
// real reason.
QString reasonOf(const QSqlError &error)
{
    const QString text = error.databaseText() + u' ' + error.driverText();
    if (text.contains(QStringLiteral("password authentication failed"), Qt::CaseInsensitive)
        || text.contains(QStringLiteral("no password supplied"), Qt::CaseInsensitive))
        return QStringLiteral("mot de passe refusé par le serveur");
    if (text.contains(QStringLiteral("does not exist"), Qt::CaseInsensitive))
        return QStringLiteral("base ou utilisateur inconnu du serveur");
    if (text.contains(QStringLiteral("no pg_hba.conf entry"), Qt::CaseInsensitive))
        return QStringLiteral("ce poste n'est pas autorisé par le serveur (pg_hba.conf)");
    if (text.contains(QStringLiteral("Driver not loaded"), Qt::CaseInsensitive))
        return QStringLiteral("pilote PostgreSQL de Qt absent (paquet libqt6sql6-psql)");
    if (error.type() == QSqlError::ConnectionError || text.contains(QStringLiteral("connection"), Qt::CaseInsensitive))
        return QStringLiteral("serveur injoignable");
    // An unforeseen error is cut to its first line and 120 characters, to stay short enough to
    // show.
    return QStringLiteral("erreur du serveur (%1)").arg(error.databaseText().section(u'\n', 0, 0).left(120));
}

// The first version of the schema; later versions add their steps after it.
const char *const kSchemaV1[] = {
    "CREATE TABLE IF NOT EXISTS changes ("
    " seq bigserial PRIMARY KEY,"
    " change_id uuid NOT NULL UNIQUE,"
    " qso uuid NOT NULL,"
    " station text NOT NULL,"
    " base_seq bigint NOT NULL DEFAULT 0,"
    " deleted boolean NOT NULL DEFAULT false,"
    " record text NOT NULL,"
    " client_time timestamptz,"
    " server_time timestamptz NOT NULL DEFAULT clock_timestamp())",
    "CREATE INDEX IF NOT EXISTS changes_qso ON changes (qso)",
    "CREATE TABLE IF NOT EXISTS stations ("
    " name text PRIMARY KEY,"
    " band text NOT NULL DEFAULT '',"
    " last_call text NOT NULL DEFAULT '',"
    " qso_count integer NOT NULL DEFAULT 0,"
    " waiting integer NOT NULL DEFAULT 0,"
    " clock_offset_ms bigint NOT NULL DEFAULT 0,"
    " last_seen timestamptz NOT NULL DEFAULT clock_timestamp())",
    "CREATE TABLE IF NOT EXISTS messages ("
    " id bigserial PRIMARY KEY,"
    " station text NOT NULL,"
    " body text NOT NULL,"
    " sent timestamptz NOT NULL DEFAULT clock_timestamp())",
};

}

// Runs on the creator's thread, before the move to the worker's own, so it opens no connection and
// makes no timer; start() does that.
LogServerWorker::LogServerWorker(ServerAddress address, QString station, qint64 lastSeq, QObject *parent)
    : QObject(parent), m_address(std::move(address)), m_station(std::move(station)), m_lastSeq(lastSeq)
{
    // Qt finds connections by name across the whole program; the object's address in hexadecimal
    // keeps two living workers apart.
    m_connection = QStringLiteral("zvk-reseau-%1").arg(quintptr(this), 0, 16);
    m_status.name = m_station;
}

LogServerWorker::~LogServerWorker()
{
    if (QSqlDatabase::contains(m_connection)) {
        // The temporary handle is gone at the end of this statement, so removeDatabase() finds
        // none of it in use.
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

// The timers are made here and not in the constructor because a QTimer must be started on the
// thread it belongs to. They must exist before tryConnect(), whose failure starts the retry timer.
void LogServerWorker::start()
{
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, &LogServerWorker::tryConnect);
    m_poll = new QTimer(this);
    m_poll->setInterval(kBeatMs);
    connect(m_poll, &QTimer::timeout, this, &LogServerWorker::heartbeat);
    tryConnect();
}

// Online, the new password waits for the next connection. Offline, an attempt is made at once, and
// the pending retry is stopped so that it does not follow with a second one. Before start() there
// is no timer yet and the password is only stored.
void LogServerWorker::setPassword(const QString &password)
{
    m_address.password = password;
    if (!m_online && m_retry) {
        m_retry->stop();
        tryConnect();
    }
}

void LogServerWorker::tryConnect()
{
    // A connection left by an earlier attempt goes first, so the name is free and the new one
    // starts from the current address and password.
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::removeDatabase(m_connection);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    db.setHostName(m_address.host);
    db.setPort(m_address.port);
    db.setDatabaseName(m_address.database);
    db.setUserName(m_address.user);
    db.setPassword(m_address.password);
    // An address that does not answer costs this thread a few seconds, never
    // the log window; a link that dies quietly is found by the keepalives.
    db.setConnectOptions(QStringLiteral("connect_timeout=3;keepalives_idle=5;keepalives_interval=2;keepalives_count=2;"
                                        "application_name=zvk"));
    if (!db.open()) {
        const QString reason = reasonOf(db.lastError());
        db = QSqlDatabase();
        fail(reason);
        return;
    }
    // makeSchema() has already called fail() with its reason.
    if (!makeSchema(db))
        return;
    // Subscribed before the feed is read: a change committed before this point is found by
    // fetch(), a later one brings a notification, so none falls between the two. The driver is new
    // at each attempt, so the connection below is not doubled.
    db.driver()->subscribeToNotification(kChannel);
    connect(db.driver(), &QSqlDriver::notification, this, [this](const QString &name) {
        if (name == kChannel)
            fetch();
    });
    // Must be set before the three calls below, which return at once when offline.
    m_online = true;
    m_lastReason.clear();
    emit stateChanged(true, QString());
    // What was missed while away comes from the feed: notifications sent
    // meanwhile were lost.
    heartbeat();
    // If the beat failed, the worker is offline again and this call and the next do nothing.
    flushOutbox();
    fetch();
    // fail() may have stopped the beat and started the retry timer; starting the beat regardless
    // would leave both running.
    if (m_online)
        m_poll->start();
}

// Does everything in one transaction, so a step that fails leaves no half-made schema. On false,
// fail() has been called and the caller just returns.
bool LogServerWorker::makeSchema(QSqlDatabase &db)
{
    QSqlQuery query(db);
    const auto run = [&](const QString &sql) {
        if (query.exec(sql))
            return true;
        const QString reason = QStringLiteral("le schéma du journal partagé n'a pas pu être créé (%1)")
                                   .arg(query.lastError().databaseText());
        // Rolled back before fail(), which closes the connection.
        db.rollback();
        fail(reason);
        return false;
    };
    if (!db.transaction()) {
        fail(reasonOf(db.lastError()));
        return false;
    }
    // The lock comes before the version is read: a second computer waits there until the first
    // commits, then reads the version the first one stored. The lock goes with the transaction.
    // SET LOCAL also lasts for this transaction only, and silences the notices that IF NOT EXISTS
    // gives for tables already there.
    if (!run(QStringLiteral("SET LOCAL client_min_messages TO warning"))
        || !run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSchemaLock))
        || !run(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)"))
        || !run(QStringLiteral("SELECT coalesce(max(version), 0) FROM schema_version")))
        return false;
    // A table just created is empty and gives 0, so all the steps run; a server already at version
    // 1 skips both blocks below and the commit merely ends the transaction.
    const int version = query.next() ? query.value(0).toInt() : 0;
    // Refused rather than used with tables this program does not know; the retry timer still asks
    // again later.
    if (version > kSchemaVersion) {
        db.rollback();
        fail(QStringLiteral("le serveur tient un journal d'une version plus récente du programme"));
        return false;
    }
    if (version < 1) {
        for (const char *step : kSchemaV1)
            if (!run(QString::fromLatin1(step)))
                return false;
    }
    if (version < kSchemaVersion) {
        // The old row is deleted first, so the table holds a single version.
        if (!run(QStringLiteral("DELETE FROM schema_version"))
            || !run(QStringLiteral("INSERT INTO schema_version VALUES (%1)").arg(kSchemaVersion)))
            return false;
    }
    if (!db.commit()) {
        fail(reasonOf(db.lastError()));
        return false;
    }
    return true;
}

// Queues the changes by their id, so one handed over twice while it waits is queued once; the
// server turns away one already stored. Offline they stay queued until tryConnect() flushes them.
// Online, fetch() follows at once, so they come back with the numbers the server gave them.
void LogServerWorker::send(const QVector<SharedChange> &changes)
{
    for (const SharedChange &change : changes) {
        const bool queued = std::any_of(m_outbox.cbegin(), m_outbox.cend(),
                                        [&](const SharedChange &kept) { return kept.changeId == change.changeId; });
        if (!queued)
            m_outbox.append(change);
    }
    if (m_online) {
        flushOutbox();
        fetch();
    }
}

// Stores the whole outbox in one transaction, all or nothing. On failure the outbox is left whole
// and goes again after the reconnection. That is harmless even if the commit succeeded and only
// its answer was lost: ON CONFLICT DO NOTHING passes over the ids already stored.
void LogServerWorker::flushOutbox()
{
    if (!m_online || m_outbox.isEmpty())
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        fail(reasonOf(db.lastError()));
        return;
    }
    QSqlQuery query(db);
    // Numbers are handed out and made visible in the same order: a reader
    // that saw number n never meets a smaller one later.
    bool ok = query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kFeedLock));
    ok = ok && query.prepare(QStringLiteral(
                  "INSERT INTO changes (change_id, qso, station, base_seq, deleted, record, client_time) "
                  "VALUES (CAST(? AS uuid), CAST(? AS uuid), ?, ?, ?, ?, CAST(? AS timestamptz)) "
                  "ON CONFLICT (change_id) DO NOTHING"));
    // Prepared once, run once per change. The first failure ends the loop with its error still in
    // the query, where it is read below.
    for (const SharedChange &change : std::as_const(m_outbox)) {
        if (!ok)
            break;
        query.addBindValue(change.changeId.toString(QUuid::WithoutBraces));
        query.addBindValue(change.qso.toString(QUuid::WithoutBraces));
        query.addBindValue(change.station);
        query.addBindValue(change.baseSeq);
        query.addBindValue(change.deleted);
        query.addBindValue(SharedRecord::encode(change.record));
        query.addBindValue(change.clientTime.toUTC().toString(Qt::ISODateWithMs));
        ok = query.exec();
    }
    // PostgreSQL delivers a notification sent inside a transaction only at its commit, so a
    // computer woken by it finds the rows visible.
    ok = ok && query.exec(QStringLiteral("NOTIFY %1").arg(kChannel));
    if (!ok || !db.commit()) {
        // If the queries all went well, it is the commit that failed and the error is the
        // connection's. It is read before the rollback, which may replace it.
        const QSqlError error = ok ? db.lastError() : query.lastError();
        db.rollback();
        fail(reasonOf(error));
        return;
    }
    // Emptied only after the commit, the moment the server holds the changes.
    m_outbox.clear();
}

// Reads the feed from just after m_lastSeq, a page at a time, and passes on the records that can
// be read. The changes this computer sent come back here too, as the query does not filter by
// station.
void LogServerWorker::fetch()
{
    if (!m_online)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    for (;;) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT seq, change_id, qso, station, base_seq, deleted, record, client_time, "
                                     "server_time FROM changes WHERE seq > ? ORDER BY seq LIMIT %1")
                          .arg(kPage));
        query.addBindValue(m_lastSeq);
        if (!query.exec()) {
            fail(reasonOf(query.lastError()));
            return;
        }
        QVector<SharedChange> page;
        while (query.next()) {
            SharedChange change;
            change.seq = query.value(0).toLongLong();
            change.changeId = QUuid::fromString(query.value(1).toString());
            change.qso = QUuid::fromString(query.value(2).toString());
            change.station = query.value(3).toString().left(SharedRecord::kMaxFieldLength);
            change.baseSeq = query.value(4).toLongLong();
            change.deleted = query.value(5).toBool();
            change.clientTime = query.value(7).toDateTime();
            change.serverTime = query.value(8).toDateTime();
            // Moved on before the record is checked; otherwise an unreadable record would be read
            // again at each fetch.
            m_lastSeq = change.seq;
            // A record no version of the program writes is skipped, not
            // applied: the feed goes on past it.
            const auto record = SharedRecord::decode(query.value(6).toString());
            if (!record || change.qso.isNull())
                continue;
            change.record = *record;
            page.append(change);
        }
        const bool full = page.size() == kPage;
        if (!page.isEmpty())
            emit changesArrived(page);
        if (!full)
            return;
    }
}

// Only keeps the state; the next heartbeat() sends it. The name is always the worker's own,
// whatever the caller put in.
void LogServerWorker::report(const StationStatus &status)
{
    m_status = status;
    m_status.name = m_station;
}

// A message is not queued as a change is: it is stored now, while online, or not at all. The beat
// that follows reads it back, so the sender sees it without waiting for the timer.
void LogServerWorker::sendMessage(const QString &text)
{
    if (!m_online)
        return;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT INTO messages (station, body) VALUES (?, ?)"));
    query.addBindValue(m_station);
    query.addBindValue(text.left(200));
    if (!query.exec())
        fail(reasonOf(query.lastError()));
    else
        heartbeat();
}

// Measures the clock difference, stores this computer's state, reads those of all the computers,
// then the new messages and the feed. An error at one step ends the beat through fail(), and the
// later steps are not tried.
void LogServerWorker::heartbeat()
{
    if (!m_online)
        return;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The clock difference: the server's time against the middle of the
    // round trip.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    if (!query.exec(QStringLiteral("SELECT clock_timestamp()")) || !query.next()) {
        fail(reasonOf(query.lastError()));
        return;
    }
    const QDateTime server = query.value(0).toDateTime();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // With 10000 ms before and 10040 after, the middle is 10020; a server time of 10005 gives an
    // offset of 15. A positive offset means this computer's clock is ahead.
    const qint64 middle = before.toMSecsSinceEpoch() + before.msecsTo(after) / 2;
    m_clockOffsetMs = middle - server.toMSecsSinceEpoch();
    emit clockOffsetMeasured(m_clockOffsetMs);

    // One row per station name, inserted the first time and updated afterwards. A null QString is
    // bound as NULL, which the NOT NULL columns would refuse, hence coalesce. last_seen is taken
    // from the server's clock.
    query.prepare(QStringLiteral(
        "INSERT INTO stations (name, band, last_call, qso_count, waiting, clock_offset_ms, last_seen) "
        "VALUES (?, coalesce(?, ''), coalesce(?, ''), ?, ?, ?, clock_timestamp()) ON CONFLICT (name) DO UPDATE SET band = excluded.band, "
        "last_call = excluded.last_call, qso_count = excluded.qso_count, waiting = excluded.waiting, "
        "clock_offset_ms = excluded.clock_offset_ms, last_seen = excluded.last_seen"));
    query.addBindValue(m_station);
    query.addBindValue(m_status.band);
    query.addBindValue(m_status.lastCall);
    query.addBindValue(m_status.qsoCount);
    // What the log keeps until it hears it back, or at least what this
    // thread still has to store.
    query.addBindValue(std::max(m_status.waiting, int(m_outbox.size())));
    query.addBindValue(m_clockOffsetMs);
    if (!query.exec()) {
        fail(reasonOf(query.lastError()));
        return;
    }
    QVector<StationStatus> stations;
    // The silence is the difference of two server times, so a wrong clock on a computer does not
    // distort it.
    if (!query.exec(QStringLiteral("SELECT name, band, last_call, qso_count, waiting, clock_offset_ms, "
                                   "CAST(extract(epoch FROM clock_timestamp() - last_seen) AS bigint) "
                                   "FROM stations ORDER BY name"))) {
        fail(reasonOf(query.lastError()));
        return;
    }
    while (query.next()) {
        StationStatus station;
        station.name = query.value(0).toString().left(SharedRecord::kMaxFieldLength);
        station.band = query.value(1).toString().left(8);
        station.lastCall = query.value(2).toString().left(SharedRecord::kMaxFieldLength);
        station.qsoCount = query.value(3).toInt();
        station.waiting = query.value(4).toInt();
        station.clockOffsetMs = query.value(5).toLongLong();
        station.silentSeconds = query.value(6).toLongLong();
        stations.append(station);
    }
    emit stationsArrived(stations);

    // Negative until the first look at the table. If the highest id is 12, reading starts after 7
    // and gives 8 to 12; if it is 3, it starts after 0. The value is kept over a reconnection, so
    // messages already shown are not shown again.
    if (m_lastMessage < 0) {
        if (!query.exec(QStringLiteral("SELECT coalesce(max(id), 0) FROM messages")) || !query.next()) {
            fail(reasonOf(query.lastError()));
            return;
        }
        // The last few of the evening are shown to a computer that joins.
        m_lastMessage = std::max<qint64>(0, query.value(0).toLongLong() - 5);
    }
    query.prepare(QStringLiteral("SELECT id, station, body, sent FROM messages WHERE id > ? ORDER BY id"));
    query.addBindValue(m_lastMessage);
    if (!query.exec()) {
        fail(reasonOf(query.lastError()));
        return;
    }
    QVector<StationMessage> messages;
    while (query.next()) {
        StationMessage message;
        message.id = query.value(0).toLongLong();
        message.station = query.value(1).toString().left(SharedRecord::kMaxFieldLength);
        message.text = query.value(2).toString().left(200);
        message.sent = query.value(3).toDateTime();
        m_lastMessage = message.id;
        messages.append(message);
    }
    if (!messages.isEmpty())
        emit messagesArrived(messages);
    // The beat also reads the feed.
    fetch();
}

// The one way offline after an error. It can be called before the connection was ever online, and
// closing an already closed connection does no harm.
void LogServerWorker::fail(const QString &reason)
{
    // The connection is closed now and dropped at the next attempt, when no
    // query of it is left.
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::database(m_connection, false).close();
    const bool wasOnline = m_online;
    m_online = false;
    if (m_poll)
        m_poll->stop();
    // Retries against a server that stays down fail with the same reason again and again; it is
    // announced once, until the reason changes or a connection succeeds and clears it.
    if (wasOnline || reason != m_lastReason) {
        m_lastReason = reason;
        emit stateChanged(false, reason);
    }
    if (m_retry)
        m_retry->start();
}
