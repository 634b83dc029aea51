#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

// The UTC moment of a QSO as the grid holds it, in whole minutes since
// 1 January 1970: its date cell "DD/MM/YYYY" (or "DD/MM/YY", year 20YY) and
// its time cell "HH:MM", both UTC. Nothing when either cannot be read.
// Read by hand: the rate reads it for many rows every second.
std::optional<qint64> qsoStampMinutes(QStringView date, QStringView time);
