#pragma once

#include "log/LogModel.h"
#include "station/StationData.h"

#include <QByteArray>
#include <QDateTime>
#include <QVector>

#include <optional>

// The byte layout of a working file: fixed records of 328 bytes, record 0
// the station, then one record per grid row (entry row included).
namespace WorkFileFormat {

inline constexpr int kRecordSize = 328;

struct Content {
    StationData station;               // only the fields the header carries
    QVector<LogModel::Row> rows;       // grid rows 1..N, numbered
    QString workedClub;                // as stored in the last QSO record
};

// Empty date or time cells are stamped with `now`; unreadable ones are
// stored as "no date" (0) and "no time" (-1), which load back as empty cells.
QByteArray encode(const StationData &station, const LogModel &log, const QString &workedClub,
                  const QDateTime &now);

// Nothing when the bytes hold no complete header record. A trailing partial
// record is ignored.
std::optional<Content> decode(const QByteArray &bytes);

}
