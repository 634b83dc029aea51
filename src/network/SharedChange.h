#pragma once

#include "model/LogModel.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QVector>

#include <optional>

// One change of the station's shared log: a whole QSO as the log window
// validated it (or its deletion), made on one computer and numbered by the
// server. Sending a change twice does no harm: the server keeps one per
// change id.
struct SharedChange {
    QUuid changeId;
    QUuid qso;           // the QSO's identity, made where it was first logged
    QString station;     // the computer that made this change
    qint64 seq = 0;      // the server's number; 0 until the server has it
    qint64 baseSeq = 0;  // the last change of this QSO seen where it was made
    bool deleted = false;
    QDateTime clientTime;
    QDateTime serverTime;
    LogModel::Row record; // the QSO's cells; Nr, points and mark are each computer's own

    bool operator==(const SharedChange &) const = default;
};
Q_DECLARE_METATYPE(SharedChange)

namespace SharedRecord {

// The cells a change carries; the others are worked out where it lands.
bool isCarried(int col);
// Keeps only the cells a change carries.
LogModel::Row carried(const LogModel::Row &row);
// A compact JSON object with named fields, readable in the database.
QString encode(const LogModel::Row &row);
// Nothing when the text is no record or a field is longer than a cell can
// hold: a database anyone on the network can write is no trusted input.
std::optional<LogModel::Row> decode(const QString &text);

inline constexpr int kMaxFieldLength = 64;

}

// The key that orders the QSOs of the shared log the same on every computer:
// date and time of the QSO, then the server's number of the QSO's first
// change (a QSO the server has not numbered yet comes after those it has).
struct QsoOrder {
    qint64 minute = 0; // minutes since 1970, UTC; 0 when the cells hold none
    qint64 firstSeq = 0;

    static QsoOrder of(const LogModel::Row &row, qint64 firstSeq);
    bool operator<(const QsoOrder &other) const;
};
