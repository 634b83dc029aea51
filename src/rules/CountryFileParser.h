#pragma once

#include "CountryLine.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Turns the text of a country file (cty_wt.dat: four header lines, then
// entries ended by ";", each with "# ADIF <number>", the eight-field entity
// line and its aliases) into table lines, in file order.
struct ParsedCountryFile {
    QVector<CountryLine> lines;
    // The primary prefixes for the station window's country list: one per run
    // of consecutive lines of the same entity.
    QStringList primaries;
};

ParsedCountryFile parseCountryFile(const QString &text);
