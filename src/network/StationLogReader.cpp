/*
 * Rebuilds the shared log from the server's table of changes, without a local log or side file.
 * The changes are read in number order over a short-lived connection, then reduced to the last
 * state of each QSO, sorted and numbered. Every failure comes back as an empty result with a
 * reason.
 */
#include "StationLogReader.h"

#include "ServerAddress.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace StationLogReader {

// Needs the changes in rising order of seq, since the first one met sets firstSeq and the last one
// met wins. With 5 for QSO A, 6 for B and 7 deleting A, only B is left and gets Nr 1.
QVector<LogModel::Row> stateOf(const QVector<SharedChange> &changes)
{
    struct Qso {
        qint64 firstSeq = 0;
        // Points into `changes`, which must stay unmodified until the rows are built.
        const SharedChange *last = nullptr;
    };
    QHash<QUuid, Qso> qsos;
    for (const SharedChange &change : changes) {
        Qso &qso = qsos[change.qso];
        if (!qso.firstSeq)
            qso.firstSeq = change.seq;
        qso.last = &change;
    }
    QVector<Qso> kept;
    for (const Qso &qso : std::as_const(qsos))
        if (!qso.last->deleted)
            kept.append(qso);
    // A QSO deleted and logged again keeps the number of its first change,
    // as on the computers that saw both.
    std::sort(kept.begin(), kept.end(), [](const Qso &a, const Qso &b) {
        return QsoOrder::of(a.last->record, a.firstSeq) < QsoOrder::of(b.last->record, b.firstSeq);
    });
    QVector<LogModel::Row> rows;
    rows.reserve(kept.size());
    for (const Qso &qso : std::as_const(kept)) {
        LogModel::Row row = SharedRecord::carried(qso.last->record);
        row[ColNr] = QString::number(rows.size() + 1);
        rows.append(row);
    }
    return rows;
}

std::optional<QVector<LogModel::Row>> read(const QString &uri, QString *error)
{
    const auto fail = [error](const QString &reason) -> std::optional<QVector<LogModel::Row>> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QString problem;
    const auto address = ServerAddress::parse(uri, &problem);
    if (!address)
        return fail(problem);
    const QString name = QStringLiteral("zvk-lecture");
    QVector<SharedChange> changes;
    QString failure;
    {
        // The inner block ends the life of `db` and `query` before removeDatabase; Qt warns that
        // the connection is still in use if either outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(address->host);
        db.setPort(address->port);
        db.setDatabaseName(address->database);
        db.setUserName(address->user);
        db.setPassword(address->password);
        // Gives up after five seconds, as the caller is blocked meanwhile.
        db.setConnectOptions(QStringLiteral("connect_timeout=5;application_name=zvk-tool"));
        if (!db.open()) {
            // Only the first line of the driver's message is shown, because it may run over
            // several.
            failure = QStringLiteral("le serveur %1 ne répond pas ou refuse la connexion (%2)")
                          .arg(address->shown(), db.lastError().databaseText().section(u'\n', 0, 0));
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (!query.exec(QStringLiteral("SELECT seq, qso, deleted, record FROM changes ORDER BY seq"))) {
                failure = QStringLiteral("le serveur %1 ne tient pas de journal partagé (%2)")
                              .arg(address->shown(), query.lastError().databaseText().section(u'\n', 0, 0));
            }
            // Skipped altogether when the query failed, as `failure` is then set.
            while (failure.isEmpty() && query.next()) {
                SharedChange change;
                change.seq = query.value(0).toLongLong();
                change.qso = QUuid::fromString(query.value(1).toString());
                change.deleted = query.value(2).toBool();
                const auto record = SharedRecord::decode(query.value(3).toString());
                // An unreadable record or identity costs only that change; the QSO then shows its
                // previous readable one, if it has any.
                if (!record || change.qso.isNull())
                    continue;
                change.record = *record;
                changes.append(change);
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        return fail(failure);
    return stateOf(changes);
}

}
