/*
 * Merges this computer's log with the station's feed by keeping one identity per log row in step
 * with the model through its row signals. A local validation or deletion becomes a pending change
 * and goes out at once; it stays pending until the feed brings it back with a number. Incoming
 * changes update, move, insert or remove rows, or are set aside while their QSO is open for
 * correction. Call start before reading the side file, because rows without an identity are shared
 * only while active.
 */
#include "SharedLog.h"

#include "files/WorkFileFormat.h"
#include "model/LogModel.h"
#include "model/QsoChange.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QByteArray kMagic = QByteArrayLiteral("ZVK-RESEAU 1");
// A side file holds a few hundred bytes per QSO; this is far beyond a log.
constexpr qint64 kMaxSideFile = 64 * 1024 * 1024;

const QString kLost = QStringLiteral("Réseau : votre correction du QSO %1 a été remplacée par celle du poste %2");

// Each is replaced by a space, because the reader splits on line feeds and tabs and refuses a line
// with the wrong number of parts.
QByteArray field(const QString &text)
{
    // Station names and records hold neither tabs nor line ends (the record
    // is compact JSON, whose strings escape them).
    QString clean = text;
    clean.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    return clean.toUtf8();
}

// What a QSO is recognised by between the working file and the side file:
// cells the working file keeps exactly (a first name may come back cut).
QByteArray matchKey(const LogModel::Row &row)
{
    // The closing line feed keeps one QSO's key apart from the next when many are hashed in a row.
    return (row[ColDate] + u'|' + row[ColTime] + u'|' + row[ColBand] + u'|' + row[ColCall] + u'\n').toUtf8();
}

// Digest of the keys of rows 1 to lastRow() - 1 in log order, without the entry row.
// sideFileContent hashes the same keys in the same order; the two must change together, or a
// matching side file would look foreign.
QByteArray recordsHash(const LogModel &log)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int row = 1; row < log.lastRow(); ++row)
        hash.addData(matchKey(log.row(row)));
    return hash.result().toHex();
}

}

SharedLog::SharedLog(LogModel &log, const QsoChange &change, QObject *parent)
    : QObject(parent), m_log(log), m_change(change)
{
    // One slot per model row, entry row included, so a log row indexes m_ids directly.
    m_ids.resize(size_t(std::max(0, log.rowCount())));
    connect(&log, &LogModel::rowInserted, this, &SharedLog::rowInserted);
    connect(&log, &LogModel::rowRemoved, this, &SharedLog::rowRemoved);
    connect(&log, &LogModel::rowsReset, this, &SharedLog::rowsReset);
    m_heldRetry.setInterval(500);
    connect(&m_heldRetry, &QTimer::timeout, this, &SharedLog::retryHeld);
}

void SharedLog::start(const QString &station)
{
    m_station = station;
    m_active = true;
}

// Identities and pending changes stay in memory; only the held changes and their timer go.
void SharedLog::stop()
{
    m_active = false;
    m_heldRetry.stop();
    m_held.clear();
}

// Runs for rows inserted by the operator and by insertQso alike, and gives the new row an empty
// identity. An index equal to the size of m_ids is an append.
void SharedLog::rowInserted(int row)
{
    if (row < 0 || row > int(m_ids.size()))
        return;
    m_ids.insert(m_ids.begin() + row, Identity{});
    // Rows that moved down are found again by a fresh index; a row added
    // at the end moves none that is shared.
    for (size_t later = size_t(row) + 1; later < m_ids.size() && !m_indexStale; ++later)
        if (!m_ids[later].qso.isNull())
            m_indexStale = true;
}

void SharedLog::rowRemoved(int row)
{
    if (row < 0 || row >= int(m_ids.size()))
        return;
    if (!m_ids[size_t(row)].qso.isNull())
        m_rowOf.remove(m_ids[size_t(row)].qso);
    m_ids.erase(m_ids.begin() + row);
    for (size_t later = size_t(row); later < m_ids.size() && !m_indexStale; ++later)
        if (!m_ids[later].qso.isNull())
            m_indexStale = true;
}

// Replaced rows have no known link to the old ones, so all identities go. An empty index agrees
// with that, hence it is not stale.
void SharedLog::rowsReset()
{
    m_ids.assign(size_t(m_log.rowCount()), Identity{});
    m_rowOf.clear();
    m_indexStale = false;
}

void SharedLog::indexRows()
{
    m_rowOf.clear();
    for (size_t row = 0; row < m_ids.size(); ++row)
        if (!m_ids[row].qso.isNull())
            m_rowOf.insert(m_ids[row].qso, int(row));
    m_indexStale = false;
}

// Log row of a QSO, or -1. Row moves only mark the index stale, so several of them without a
// lookup in between cost a single rebuild here.
int SharedLog::rowOf(const QUuid &qso)
{
    if (m_indexStale)
        indexRows();
    const int row = m_rowOf.value(qso, -1);
    if (row >= 0 && row < int(m_ids.size()) && m_ids[size_t(row)].qso == qso)
        return row;
    return -1;
}

// A row out of range gives a shared empty identity. The reference points into m_ids, so do not
// keep it across an insertion or removal of rows.
const SharedLog::Identity &SharedLog::identity(int row) const
{
    static const Identity kNone;
    return row >= 0 && row < int(m_ids.size()) ? m_ids[size_t(row)] : kNone;
}

qint64 SharedLog::lastSeq() const
{
    // A change held back is read again from the feed after a restart.
    qint64 seq = m_lastSeq;
    // With 120 read and change 115 held, this gives 114, so the feed is read again from 115.
    // Changes 116 to 120 then come a second time, and applyOne drops those their row already has.
    for (const SharedChange &held : m_held)
        seq = std::min(seq, held.seq - 1);
    return seq;
}

// Stamps the change and stores it before any signal goes out. If nothing is connected to
// changesToSend it waits in m_pending, which StationNetwork::join sends once its server object
// exists.
void SharedLog::queue(SharedChange change)
{
    change.changeId = QUuid::createUuid();
    change.station = m_station;
    change.clientTime = QDateTime::currentDateTimeUtc();
    m_pending.append(change);
    emit pendingCountChanged(int(m_pending.size()));
    emit changesToSend({change});
}

// Ignores the entry row and a row with no call. The first validation creates the identity and goes
// out with baseSeq 0; a correction keeps the identity and names the last number applied here.
void SharedLog::qsoValidated(int row)
{
    if (!m_active || row < 1 || row >= m_log.lastRow() || m_log.cells(ColCall, row).isEmpty())
        return;
    Identity &id = m_ids[size_t(row)];
    if (id.qso.isNull()) {
        id.qso = QUuid::createUuid();
        id.station = m_station;
        m_rowOf.insert(id.qso, row);
    }
    SharedChange change;
    change.qso = id.qso;
    change.baseSeq = id.lastSeq;
    change.record = SharedRecord::carried(m_log.row(row));
    queue(change);
    // Comes after queue, so that the change names the version the operator really corrected. With
    // lastSeq 40 and change 43 held, it leaves with baseSeq 40; applyOne then finds it in
    // m_pending, keeps the local cells and only moves lastSeq to 43.
    retryHeld();
}

// Must run while the row is still in the log, because its identity and cells are read here. A row
// without an identity was never queued, so its deletion is not either.
void SharedLog::qsoDeleting(int row)
{
    if (!m_active || row < 1 || row >= m_log.lastRow())
        return;
    const Identity &id = m_ids[size_t(row)];
    if (id.qso.isNull())
        return;
    // What the feed brought for it while it was being corrected goes with it.
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(),
                                [&](const SharedChange &held) { return held.qso == id.qso; }),
                 m_held.end());
    SharedChange change;
    change.qso = id.qso;
    change.baseSeq = id.lastSeq;
    change.deleted = true;
    change.record = SharedRecord::carried(m_log.row(row));
    queue(change);
}

bool SharedLog::isHeld(int row) const
{
    return m_change.isOpen() && m_change.row() == row;
}

QsoOrder SharedLog::orderOf(int row) const
{
    return QsoOrder::of(m_log.row(row), m_ids[size_t(row)].firstSeq);
}

// Returns the row just below the lowest QSO that does not come after `order`, or 1 when there is
// none. With minutes 600, 602 and 605 in rows 1 to 3, minute 603 gives row 3. `skip` is the QSO's
// own row when it is being moved, and 0, which no QSO has, when it is new.
int SharedLog::placeFor(const QsoOrder &order, int skip) const
{
    // QSOs come mostly in time order: the place is found near the end.
    for (int row = m_log.lastRow() - 1; row >= 1; --row) {
        if (row == skip)
            continue;
        if (!(order < orderOf(row)))
            return row + 1;
    }
    return 1;
}

int SharedLog::insertQso(int at, const LogModel::Row &record, const Identity &identity)
{
    // lastRow() is the entry row: inserting there pushes it down and keeps it last.
    at = std::clamp(at, 1, m_log.lastRow());
    m_log.insertRow(at);
    // Relies on insertRow having raised rowInserted, which made the empty slot filled here;
    // otherwise this would overwrite another row's identity.
    m_ids[size_t(at)] = identity;
    m_rowOf.insert(identity.qso, at);
    for (int col = 0; col < kLogColumnCount; ++col)
        if (SharedRecord::isCarried(col))
            m_log.setCell(col, at, record[size_t(col)]);
    emit rowShifted(at, +1);
    return at;
}

void SharedLog::removeQso(int row)
{
    m_log.removeRow(row);
    emit rowShifted(row, -1);
}

// Leaves a QSO that already fits between its neighbours. Otherwise it is removed and inserted
// again, which ends any reference into m_ids, so callers must go on with the returned row.
int SharedLog::reposition(int row)
{
    const QsoOrder order = orderOf(row);
    const bool afterPrevious = row <= 1 || !(order < orderOf(row - 1));
    const bool beforeNext = row + 1 >= m_log.lastRow() || !(orderOf(row + 1) < order);
    if ((afterPrevious && beforeNext) || isHeld(row))
        return row;
    int target = placeFor(order, row);
    // Copied before removeQso, which drops the row and its identity.
    const LogModel::Row record = m_log.row(row);
    const Identity identity = m_ids[size_t(row)];
    removeQso(row);
    // placeFor counted with the row still in place. Moving row 3 below row 7 gives target 8, which
    // is 7 once row 3 is gone.
    if (target > row)
        --target;
    return insertQso(target, record, identity);
}

// Tells whether the log's QSOs changed, so that callers renumber and announce once per batch. The
// order of the tests matters: acknowledge our own change, drop a repeat, let a waiting local
// change win, set aside a QSO under correction, and only then touch the log.
bool SharedLog::applyOne(const SharedChange &change)
{
    // The feed also brings back our own changes. That return shows the server has the change, so
    // it leaves m_pending before any early exit below.
    const auto own = std::find_if(m_pending.begin(), m_pending.end(),
                                  [&](const SharedChange &mine) { return mine.changeId == change.changeId; });
    const bool mine = own != m_pending.end();
    if (mine) {
        m_pending.erase(own);
        emit pendingCountChanged(int(m_pending.size()));
    }
    int row = rowOf(change.qso);
    if (row > 0 && change.seq <= m_ids[size_t(row)].lastSeq)
        return false;
    // A change of ours still on its way reaches the server after this one
    // and wins there: the log keeps it meanwhile.
    const bool oursWaiting = std::any_of(m_pending.cbegin(), m_pending.cend(),
                                         [&](const SharedChange &waiting) { return waiting.qso == change.qso; });
    if (oursWaiting) {
        // Only the numbers are noted, so the next correction here names the right baseSeq while
        // the cells stay ours. Without a row there is nothing to note, as when our own deletion is
        // the one waiting.
        if (row > 0) {
            Identity &id = m_ids[size_t(row)];
            id.firstSeq = id.firstSeq ? id.firstSeq : change.seq;
            id.lastSeq = change.seq;
            id.lastStation = change.station;
        }
        return false;
    }
    if (row > 0 && isHeld(row)) {
        // The row's lastSeq stays as it is, so the change is not taken for a repeat when retryHeld
        // brings it back.
        m_held.append(change);
        m_heldRetry.start();
        return false;
    }
    if (row > 0) {
        const Identity &id = m_ids[size_t(row)];
        // The operator is told only when the other computer had not seen our version. If ours is
        // number 41 and change 42 names baseSeq 38, ours was replaced unseen; with baseSeq 41 it
        // was corrected knowingly.
        if (!mine && id.lastStation == m_station && change.station != m_station && change.baseSeq < id.lastSeq)
            emit changeLost(kLost.arg(m_log.cells(ColCall, row), change.station));
    }

    if (change.deleted) {
        // Already gone here, as when our own deletion comes back from the server.
        if (row <= 0)
            return false;
        removeQso(row);
        return true;
    }
    if (row <= 0) {
        const Identity id{change.qso, change.station, change.seq, change.seq, change.station};
        insertQso(placeFor(QsoOrder::of(change.record, change.seq), 0), change.record, id);
        return true;
    }
    Identity &id = m_ids[size_t(row)];
    // A QSO logged here learns its first number now. That can change its place within the minute,
    // which reposition settles below.
    if (id.firstSeq == 0)
        id.firstSeq = change.seq;
    if (id.station.isEmpty())
        id.station = change.station;
    id.lastSeq = change.seq;
    id.lastStation = change.station;
    bool changed = false;
    for (int col = 0; col < kLogColumnCount; ++col) {
        if (SharedRecord::isCarried(col) && m_log.cells(col, row) != change.record[size_t(col)]) {
            m_log.setCell(col, row, change.record[size_t(col)]);
            changed = true;
        }
    }
    // reposition stands first so that it runs even when `changed` is true; the other way round it
    // would be skipped.
    return reposition(row) != row || changed;
}

void SharedLog::apply(const QVector<SharedChange> &changes)
{
    if (!m_active)
        return;
    bool changed = false;
    for (const SharedChange &change : changes) {
        // Relies on rising numbers: one not above the last read counts as a repeat. Held changes
        // go straight to applyOne, since this test would drop them.
        if (change.seq <= m_lastSeq)
            continue;
        m_lastSeq = change.seq;
        changed = applyOne(change) || changed;
    }
    if (changed) {
        m_log.renumberRows();
        emit logChangedRemotely();
    }
    retryHeld();
}

void SharedLog::retryHeld()
{
    if (m_held.isEmpty()) {
        m_heldRetry.stop();
        return;
    }
    // m_held is emptied before the loop because applyOne appends to it again when the QSO is still
    // open.
    const QVector<SharedChange> held = std::exchange(m_held, {});
    bool changed = false;
    for (const SharedChange &change : held)
        changed = applyOne(change) || changed;
    if (m_held.isEmpty())
        m_heldRetry.stop();
    if (changed) {
        m_log.renumberRows();
        emit logChangedRemotely();
    }
}

QString SharedLog::sideFilePath(const QString &workFilePath)
{
    return workFilePath + QStringLiteral(".reseau");
}

std::function<QByteArray()> SharedLog::sideFileContent() const
{
    if (!m_active)
        return {};
    const int last = m_log.lastRow();
    // Starts at row 1, so the identity of log row r is at r - 1 in the copy. The bounds are
    // clamped to the size of m_ids.
    std::vector<Identity> ids(m_ids.begin() + std::min<qsizetype>(1, qsizetype(m_ids.size())),
                              m_ids.begin() + std::clamp<qsizetype>(last, 0, qsizetype(m_ids.size())));
    // The QSO being corrected is written as the working file writes it: as
    // it was, or not at all when it is a row inserted and not yet validated.
    return [station = m_station, seq = lastSeq(), ids = std::move(ids), rows = m_log.rows(), last,
            pending = m_pending, held = WorkFileFormat::heldQsoOf(m_change)] {
        QByteArray out;
        out.reserve(int(ids.size()) * 200 + 256);
        out += kMagic + '\n';
        out += "poste\t" + field(station) + '\n';
        out += "seq\t" + QByteArray::number(seq) + '\n';
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // Collected apart, because the digest is written ahead of the rows but known only after
        // the last one.
        QByteArray lines;
        for (int row = 1; row < last && row - 1 < int(ids.size()); ++row) {
            const Identity &id = ids[size_t(row - 1)];
            // Skipped before hashing too, so that the digest matches the log as the working file
            // will give it back.
            if (held && held->row == row && held->inserted)
                continue;
            const LogModel::Row &cells = held && held->row == row ? held->before : rows[row];
            const QByteArray record = SharedRecord::encode(SharedRecord::carried(cells)).toUtf8();
            hash.addData(matchKey(cells));
            lines += "qso\t" + id.qso.toByteArray(QUuid::WithoutBraces) + '\t' + field(id.station) + '\t'
                     + QByteArray::number(id.firstSeq) + '\t' + QByteArray::number(id.lastSeq) + '\t'
                     + field(id.lastStation) + '\t' + record + '\n';
        }
        out += "empreinte\t" + hash.result().toHex() + '\n';
        out += lines;
        for (const SharedChange &change : pending) {
            // The station is not written; adoptSideFile fills in the current one.
            out += "attente\t" + change.changeId.toByteArray(QUuid::WithoutBraces) + '\t'
                   + change.qso.toByteArray(QUuid::WithoutBraces) + '\t' + QByteArray::number(change.baseSeq)
                   + '\t' + (change.deleted ? "1" : "0") + '\t'
                   + change.clientTime.toUTC().toString(Qt::ISODateWithMs).toUtf8() + '\t'
                   + SharedRecord::encode(change.record).toUtf8() + '\n';
        }
        // Marks a whole file: one cut short lacks this line and is refused on reading.
        out += "fin\n";
        return out;
    };
}

bool SharedLog::openSideFile(const QString &workFilePath)
{
    // A missing file leaves the bytes empty, which adoptSideFile reports as success: a log not
    // shared before is no error.
    QFile file(sideFilePath(workFilePath));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(kMaxSideFile);
    // Written just before the working file: a side file newer than it holds
    // a change the working file did not get.
    const QDateTime sideTime = QFileInfo(file).lastModified();
    const QDateTime workTime = QFileInfo(workFilePath).lastModified();
    // Equal or unknown times count as not newer, so the working file's QSOs are then kept.
    const bool sideNewer = sideTime.isValid() && workTime.isValid() && sideTime > workTime;
    return adoptSideFile(bytes, sideNewer);
}

// Parses into locals first, so a file refused halfway leaves identities and pending changes
// untouched. The digest and the file times then decide between taking the side file's rows,
// pairing identities by position, or pairing them by key.
bool SharedLog::adoptSideFile(const QByteArray &bytes, bool sideNewer)
{
    struct SideRow {
        Identity id;
        LogModel::Row record;
    };
    QVector<SideRow> rows;
    QVector<SharedChange> pending;
    QByteArray fingerprint;
    qint64 seq = 0;
    bool complete = false;
    const QList<QByteArray> lines = bytes.split('\n');
    bool readable = !lines.isEmpty() && lines.first() == kMagic;
    // Stops at the closing line. A known line with the wrong number of parts falls through to the
    // last test and is refused like an unknown one.
    for (qsizetype i = 1; readable && i < lines.size() && !complete; ++i) {
        const QList<QByteArray> parts = lines[i].split('\t');
        const QByteArray &kind = parts.first();
        if (kind == "fin") {
            complete = true;
        } else if (kind == "seq" && parts.size() == 2) {
            seq = parts[1].toLongLong();
        } else if (kind == "empreinte" && parts.size() == 2) {
            fingerprint = parts[1];
        } else if (kind == "qso" && parts.size() == 7) {
            const auto record = SharedRecord::decode(QString::fromUtf8(parts[6]));
            const QUuid qso = QUuid::fromString(QLatin1StringView(parts[1]));
            // One bad record refuses the whole file, since skipping it would shift the rows that
            // are paired by position below.
            if (!record || qso.isNull()) {
                readable = false;
                break;
            }
            rows.append({{qso, QString::fromUtf8(parts[2]), parts[3].toLongLong(), parts[4].toLongLong(),
                          QString::fromUtf8(parts[5])},
                         *record});
        } else if (kind == "attente" && parts.size() == 7) {
            SharedChange change;
            change.changeId = QUuid::fromString(QLatin1StringView(parts[1]));
            change.qso = QUuid::fromString(QLatin1StringView(parts[2]));
            change.baseSeq = parts[3].toLongLong();
            change.deleted = parts[4] == "1";
            change.clientTime = QDateTime::fromString(QString::fromLatin1(parts[5]), Qt::ISODateWithMs);
            change.station = m_station;
            const auto record = SharedRecord::decode(QString::fromUtf8(parts[6]));
            if (!record || change.changeId.isNull() || change.qso.isNull()) {
                readable = false;
                break;
            }
            change.record = *record;
            pending.append(change);
        } else if (kind != "poste") {
            readable = false;
        }
    }
    if (!readable || !complete) {
        // No side file (or not one of ours): every QSO of the log is shared
        // as new.
        identifyUnknownRows();
        return bytes.isEmpty();
    }

    m_lastSeq = seq;
    m_pending = pending;
    const bool sameLog = fingerprint == recordsHash(m_log);
    if (!sameLog && sideNewer) {
        // The program stopped after the side file and before the working
        // file: the side file's QSOs are the newer log.
        QVector<LogModel::Row> logRows;
        logRows.reserve(rows.size() + 1);
        for (const SideRow &side : std::as_const(rows))
            logRows.append(side.record);
        // The side file has no entry row, so the log's own is kept as the last one.
        logRows.append(m_log.row(m_log.lastRow()));
        m_log.replaceRows(std::move(logRows));
        m_log.renumberRows();
        // Done after replaceRows, because rowsReset clears the identities. Writing m_ids directly
        // bypasses m_rowOf, hence the stale mark.
        for (qsizetype i = 0; i < rows.size(); ++i)
            m_ids[size_t(i + 1)] = rows[i].id;
        m_indexStale = true;
        emit logChangedRemotely();
    } else if (sameLog && rows.size() == m_log.lastRow() - 1) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            m_ids[size_t(i + 1)] = rows[i].id;
        m_indexStale = true;
    } else {
        // The working file changed while the log was not shared: each of its
        // QSOs found in the side file keeps its identity, the others are new,
        // and the shared QSOs it no longer holds are deleted.
        QMultiHash<QByteArray, qsizetype> byRecord;
        // Filled backwards because QMultiHash finds the latest insertion first. If side rows 4 and
        // 9 share a key, the first matching log row takes 4 and, after the erase, the next takes
        // 9.
        for (qsizetype i = rows.size() - 1; i >= 0; --i)
            byRecord.insert(matchKey(rows[i].record), i);
        QVector<bool> used(rows.size(), false);
        for (int row = 1; row < m_log.lastRow(); ++row) {
            const auto found = byRecord.find(matchKey(m_log.row(row)));
            if (found == byRecord.end())
                continue;
            m_ids[size_t(row)] = rows[*found].id;
            used[*found] = true;
            byRecord.erase(found);
        }
        m_indexStale = true;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (used[i])
                continue;
            SharedChange gone;
            gone.qso = rows[i].id.qso;
            gone.baseSeq = rows[i].id.lastSeq;
            gone.deleted = true;
            gone.record = rows[i].record;
            queue(gone);
        }
    }
    // Comes last, because a row that got its identity back above must not be sent as new.
    identifyUnknownRows();
    emit pendingCountChanged(int(m_pending.size()));
    return true;
}

void SharedLog::identifyUnknownRows()
{
    for (int row = 1; row < m_log.lastRow(); ++row)
        if (m_ids[size_t(row)].qso.isNull() && !m_log.cells(ColCall, row).isEmpty())
            qsoValidated(row);
}
