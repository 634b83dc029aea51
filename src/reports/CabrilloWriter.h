#pragma once

#include "ReportFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class Clock;
class LogModel;
struct StationData;

// The answer of the power window. The class goes into CATEGORY-POWER; the
// QRP button marks the file name and the call. Both are kept apart because
// an SWL report never asks, yet follows the button as it was last left.
struct PowerChoice {
    QString PowerClass;       // "HIGH", "LOW" or "QRP"; empty until first answered
    bool qrpSelected = false; // the QRP button is the one selected
};

// Every category but SWL asks the power class before the report is written.
bool AsksPowerClass(const QString &category);

// Appends `text` left-aligned in a column of `width` characters (cut when
// longer) and one separating space.
void WritePadded(QString &line, const QString &text, int width);

// The contest report for the committee, in Cabrillo 3.0.
class CabrilloWriter {
public:
    // `programVersion` is the long form the windows show.
    CabrilloWriter(const LogModel &log, const StationData &station, QString programVersion);

    // ContestFilesDir/KALMORINDE_ZVK_<year>_<call>.CBR, "-QRP.CBR" with the QRP
    // button; "/" of the call become "-".
    static QString FileNameFor(const QString &contestFilesDir, const QString &stationCall, int year,
                               bool qrpSelected);

    QStringList Lines(const PowerChoice &power) const;
    // The QSO line of one grid row, 82 characters.
    QString QsoLine(int row) const;
    // The numbers of the QSOs whose band has no frequency for the report.
    QStringList QsosWithoutBand() const;
    QByteArray Bytes(const PowerChoice &power) const;

    // Writes the report into `contestFilesDir`, named with the local year
    // of today. The outcome's file name is CabrilloFileName, the full path.
    ReportOutcome WriteCabrilloFile(const QString &contestFilesDir, const PowerChoice &power,
                                    const Clock &clock) const;

private:
    void appendCategoryLines(QStringList &lines, const PowerChoice &power) const;

    const LogModel &m_log;
    const StationData &m_station;
    QString m_programVersion;
};
