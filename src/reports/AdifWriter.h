#pragma once

#include "ReportFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class CountryResolver;
class LogModel;
class MemberDatabase;
struct StationData;

// The log as an ADIF 3.1.3 tagged-text file, for general logging programs.
// Besides the station data it reads the station window's personal fields,
// which are the same texts: OperatorName, OperatorAddress, OperatorCity,
// OperatorZip and OperatorCall.
class AdifWriter {
public:
    // `programVersion` is the short four-number form ("3.0.0.0").
    AdifWriter(const LogModel &log, const StationData &station, MemberDatabase &members,
               CountryResolver &countries, QString programVersion);

    // Beside the working file, its extension replaced by ".ADI"; "/" in the
    // name become "-".
    static QString PathFor(const QString &workFileName);

    // Each record looks its call up in the member list and the country table,
    // which shows the results on the log window as typing does.
    QStringList Lines();
    QByteArray Bytes();

    // The outcome's file name is AdifFileName: the file name without folder.
    ReportOutcome WriteAdifFile(const QString &workFileName);

private:
    QString record(int row);

    const LogModel &m_log;
    const StationData &m_station;
    MemberDatabase &m_members;
    CountryResolver &m_countries;
    QString m_programVersion;
};
