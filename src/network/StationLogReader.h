#pragma once

#include "SharedChange.h"

#include <QString>
#include <QVector>

#include <optional>

// The station's shared log read straight from its server, as every computer
// of the station ends up showing it: each QSO as its last change left it,
// the deleted ones gone, in the shared order. For zvk-tool, which waits for
// the answer.
namespace StationLogReader {

// The QSO rows (numbered, without an entry row); nothing, with `error` in
// French, when the server cannot be read.
std::optional<QVector<LogModel::Row>> read(const QString &uri, QString *error);

// The same from the changes of the feed, in the server's order.
QVector<LogModel::Row> stateOf(const QVector<SharedChange> &changes);

}
