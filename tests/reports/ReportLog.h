#pragma once

#include "model/LogModel.h"
#include "model/StationData.h"

// The log both report files are checked on: a member typed with another
// number than the list's, a non-member typed with a trailing space, a
// duplicate of a portable call, "DCD", a 160 m QSO with European Russia,
// "Liste Rouge", a row left without a call, then the entry row.
void fillReportLog(LogModel &log);

// A portable single operator with accented personal fields.
StationData portableStation();

// A report file's bytes as characters, CR LF kept, for readable differences.
QString fileText(const QString &path);
