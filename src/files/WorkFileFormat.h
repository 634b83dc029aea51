#pragma once

#include "model/LogModel.h"
#include "model/QsoChange.h"
#include "model/StationData.h"

#include <QByteArray>
#include <QDateTime>
#include <QVector>

#include <optional>

// The byte layout of a working file: fixed records of 328 bytes, record 0
// the station, then one record per grid row (entry row included).
namespace WorkFileFormat {

inline constexpr int kRecordSize = 328;
// No contest log comes near this; a bigger file is not a log, and reading it
// whole would take the memory and the time of the keys.
inline constexpr qint64 kMaxRecords = 100000;
inline constexpr qint64 kMaxFileSize = (kMaxRecords + 1) * kRecordSize - 1;

// The station texts that only the working file keeps: the station window
// takes no more than these.
inline constexpr int kOperatorCallLength = 12;
inline constexpr int kStationCallLength = 15;
inline constexpr int kOperatorZipLength = 30;
inline constexpr int kOperatorsLength = 30;

struct Content {
    StationData station;               // only the fields the header carries
    QVector<LogModel::Row> rows;       // grid rows 1..N, numbered
    QString workedClub;                // as stored in the last QSO record
    // The bytes end inside a record: the file was cut while written, so its
    // last whole record is a QSO and not the entry row.
    bool cut = false;
};

// The QSO being corrected: stored as it was before its change, or not at all
// when it is an inserted row not yet validated.
struct HeldQso {
    int row = 0;
    bool inserted = false;
    LogModel::Row before;
};
std::optional<HeldQso> heldQsoOf(const QsoChange &change);

// `rows` are the log's, header included. Empty date or time cells are
// stamped with `now`; unreadable ones are stored as "no date" (0) and "no
// time" (-1), which load back as empty cells.
QByteArray encode(const StationData &station, const LogRows &rows, const QString &workedClub,
                  const QDateTime &now, const std::optional<HeldQso> &held = std::nullopt);

// Nothing when the bytes hold no complete station record, or one that no
// save could have written. A trailing partial record is dropped and marks
// the content as cut.
std::optional<Content> decode(const QByteArray &bytes);

}
