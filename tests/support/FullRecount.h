#pragma once

#include "rules/ScoreCalculator.h"

#include <QString>

class CountryResolver;
class LogModel;
struct StationData;

// Recounts the same cells from scratch in a log of its own and fails the
// test, naming `step` and the row, when `log` does not read the same (every
// mark and every point) or `shown` are not its totals.
void expectMatchesFullRecount(const LogModel &log, CountryResolver &countries, const StationData &station,
                              ScoreCalculator::Totals shown, const QString &step);
