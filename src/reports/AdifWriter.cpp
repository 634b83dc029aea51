#include "AdifWriter.h"

#include "files/Trim.h"
#include "model/LogModel.h"
#include "model/StationData.h"
#include "rules/CountryLine.h"
#include "rules/CountryResolver.h"
#include "rules/MemberDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

// "<NAME:length>value". Lengths count characters, which are the bytes of
// the single-byte file.
QString tagged(QLatin1String name, const QString &value)
{
    return u'<' + name + u':' + QString::number(value.size()) + u'>' + value;
}

// A field of a record, followed by its separating space.
void appendField(QString &line, QLatin1String name, const QString &value)
{
    line += tagged(name, value);
    line += u' ';
}

// DD/MM/YYYY (or DD/MM/YY) to YYYYMMDD.
QString adifDate(QString cell)
{
    cell.remove(u'/');
    if (cell.size() == 6)
        cell.insert(4, QLatin1String("20"));
    return cell.mid(4, 4) + cell.mid(2, 2) + cell.mid(0, 2);
}

// STX and SRX are numbers in ADIF; "NM", "DCD" or "Liste Rouge" go to their
// _STRING fields, where logging programs look for what is not a number.
void appendExchange(QString &line, QLatin1String numberField, QLatin1String textField, const QString &value)
{
    bool isNumber = false;
    value.toUInt(&isNumber);
    appendField(line, isNumber ? numberField : textField, value);
}

// The contest's name as ADIF's CONTEST_ID writes contests.
const QString kContestId = QStringLiteral("KALMORINDE-ZVK-HF");

QLatin1String frequencyField(const QString &band)
{
    static const std::pair<QLatin1String, QLatin1String> fields[] = {
        {QLatin1String("80"), QLatin1String("<FREQ:3>3.5")}, {QLatin1String("40"), QLatin1String("<FREQ:1>7")},
        {QLatin1String("20"), QLatin1String("<FREQ:2>14")},  {QLatin1String("15"), QLatin1String("<FREQ:2>21")},
        {QLatin1String("10"), QLatin1String("<FREQ:2>28")},
    };
    for (const auto &[name, field] : fields) {
        if (band == name)
            return field;
    }
    return {};
}

}

AdifWriter::AdifWriter(const LogModel &log, const StationData &station, MemberDatabase &members,
                       CountryResolver &countries, QString programVersion)
    : m_log(log), m_station(station), m_members(members), m_countries(countries),
      m_programVersion(std::move(programVersion))
{
}

QString AdifWriter::PathFor(const QString &workFileName)
{
    const QFileInfo work(workFileName);
    QString name = work.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    name += QLatin1String(".ADI");
    return QDir(work.path()).filePath(ReportFile::withoutSlashes(name));
}

QString AdifWriter::record(int row)
{
    const QString call = trimBlanks(m_log.cells(ColCall, row));
    QString time = m_log.cells(ColTime, row);
    time.remove(2, 1);
    QString received = m_log.cells(ColMember, row);
    const qsizetype star = received.indexOf(u'*');
    if (star >= 0)
        received.remove(star, 1);
    const QString &band = m_log.cells(ColBand, row);

    QString line;
    appendField(line, QLatin1String("MY_NAME"), m_station.OperatorName);
    appendField(line, QLatin1String("MY_STREET"), m_station.OperatorAddress);
    appendField(line, QLatin1String("MY_CITY"), m_station.OperatorCity);
    appendField(line, QLatin1String("MY_POSTAL_CODE"), m_station.OperatorZip);
    appendField(line, QLatin1String("STATION_CALLSIGN"), m_station.StationCall);
    appendField(line, QLatin1String("OPERATOR"), m_station.OperatorCall);
    appendField(line, QLatin1String("CONTEST_ID"), kContestId);
    appendField(line, QLatin1String("CALL"), call);
    appendField(line, QLatin1String("QSO_DATE"), adifDate(m_log.cells(ColDate, row)));
    appendField(line, QLatin1String("TIME_ON"), time);
    appendField(line, QLatin1String("TIME_OFF"), time);
    line += QLatin1String("<MODE:2>CW ");
    // The band in metres and its frequency in MHz; a band outside the
    // contest's five (160 m) gets no frequency but keeps the space. "X" (a
    // rig outside the bands) or no band at all is no ADIF band.
    bool metres = false;
    band.toUInt(&metres);
    if (metres)
        line += QStringLiteral("<BAND:%1>").arg(band.size() + 1) + band + QLatin1String("M ");
    line += frequencyField(band);
    line += u' ';
    appendField(line, QLatin1String("RST_SENT"), m_log.cells(ColRstSent, row));
    appendField(line, QLatin1String("RST_RCVD"), m_log.cells(ColRstReceived, row));
    appendExchange(line, QLatin1String("STX"), QLatin1String("STX_STRING"), m_station.MemberNumber);
    appendExchange(line, QLatin1String("SRX"), QLatin1String("SRX_STRING"), received);
    // The number from the member list, which the grid's may differ from.
    const QString listed = m_members.MemberNumberOf(call);
    if (listed != kNonMember)
        appendField(line, QLatin1String("APP_LOGGER32_USER_1"), listed);
    // The entity of the country line the call resolved to: looking its
    // primary prefix up again finds nothing for entities whose primary is
    // not one of their own prefixes (European Russia "UA", Sardinia "IS").
    m_countries.CountryOfCall(call);
    const CountryLine *country = m_countries.resolveQuietly(call);
    appendField(line, QLatin1String("DXCC"), country ? country->number : QString());
    line += QLatin1String("<EOR>");
    return line;
}

QStringList AdifWriter::Lines()
{
    QStringList lines;
    lines << QStringLiteral("<ADIF_VER:5>3.1.3") << QStringLiteral("<PROGRAMID:14>KALMORINDE ZVK");
    lines << tagged(QLatin1String("PROGRAMVERSION"), m_programVersion)
          << tagged(QLatin1String("APP_ZVK_CATEGORY"), m_station.ConfirmedCategory) + u' '
          << QStringLiteral("<EOH>") << QString();
    for (int row = 1; row < m_log.lastRow(); ++row) {
        if (m_log.isLoggedQso(row))
            lines << record(row);
    }
    return lines;
}

QByteArray AdifWriter::Bytes()
{
    return ReportFile::encodeLines(Lines());
}

ReportOutcome AdifWriter::WriteAdifFile(const QString &workFileName)
{
    ReportOutcome outcome;
    if (workFileName.isEmpty()) {
        outcome.error = QStringLiteral("Aucun fichier de travail n'est ouvert : le fichier ADIF n'a pas d'emplacement.");
        return outcome;
    }
    const QString path = PathFor(workFileName);
    outcome.fileName = QFileInfo(path).fileName();
    outcome.error = ReportFile::write(QStringLiteral("ADIF"), path, Bytes());
    return outcome;
}
