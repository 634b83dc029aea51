#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QChart;
struct ContestStatistics;

// The two charts of the contest statistics, shown by the statistics window
// and written as PNG files by it and by zvk-tool.
namespace StatisticsCharts {

// QSOs per UTC hour, one stacked bar per hour, one colour per band.
QChart *qsosPerHour(const ContestStatistics &stats);
// The score after each QSO against UTC time.
QChart *scoreOverTime(const ContestStatistics &stats);

// The file names the two charts are saved under, in that order.
inline const QStringList kFileNames = {QStringLiteral("qso_par_heure.png"), QStringLiteral("score.png")};
inline constexpr QSize kPngSize{1000, 600};

// Writes both charts into `folder`. An empty text when done, else the
// sentence for the operator.
QString saveBoth(const ContestStatistics &stats, const QString &folder);

}
