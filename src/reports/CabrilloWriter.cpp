/*
 * Turns the log and the station data into a Cabrillo contest entry and writes it out.
 * WriteCabrilloFile() chooses the name and hands ReportFile the result of Bytes(), which encodes
 * Lines(); Lines() puts the header, the category lines, the claimed score and one QsoLine() per
 * logged row in order. QsosWithoutBand() uses the same row test and frequency lookup as the log
 * lines, so it names the QSOs whose frequency column comes out blank.
 */
#include "CabrilloWriter.h"

#include "model/LogModel.h"
#include "model/StationData.h"
#include "platform/Clock.h"
#include "rules/ScoreCalculator.h"

#include <QDir>

#include <utility>

namespace {

// The frequency tag of the QSO line; none for a band the committee does not
// know.
QString frequencyTag(const QString &band)
{
    // Each tag is ten characters long, the width QsoLine() gives this column, with the frequency
    // right-aligned. The band must match exactly: "80" is found, "80M" is not.
    static const std::pair<QLatin1String, QLatin1String> tags[] = {
        {QLatin1String("160"), QLatin1String("QSO:  1800")},
        {QLatin1String("80"), QLatin1String("QSO:  3500")},
        {QLatin1String("40"), QLatin1String("QSO:  7000")},
        {QLatin1String("20"), QLatin1String("QSO: 14000")},
        {QLatin1String("15"), QLatin1String("QSO: 21000")},
        {QLatin1String("10"), QLatin1String("QSO: 28000")},
    };
    for (const auto &[name, tag] : tags) {
        if (band == name)
            return tag;
    }
    return {};
}

// DD/MM/YYYY to YYYY-MM-DD; old logs with DD/MM/YY are read as 20YY.
QString cabrilloDate(const QString &cell)
{
    // Eight characters mean a two-digit year: "05/03/21" gives 2021-03-05, as "05/03/2021" does
    // through the other branch. The parts are cut by position, so day and month need their leading
    // zeros.
    const QString year = cell.size() == 8 ? QStringLiteral("20") + cell.mid(6, 2) : cell.mid(6, 4);
    return year + u'-' + cell.mid(3, 2) + u'-' + cell.mid(0, 2);
}

QString withoutFirstStar(QString text)
{
    // Only the first star is dropped, wherever it stands; text without one passes unchanged.
    const qsizetype star = text.indexOf(u'*');
    if (star >= 0)
        text.remove(star, 1);
    return text;
}

}

// The words are matched with their case, anywhere in the text. A category with none of the three,
// such as plain "SWL" or an empty one, gives false.
bool AsksPowerClass(const QString &category)
{
    return category.contains(QLatin1String("Mono")) || category.contains(QLatin1String("Multi"))
           || category.contains(QLatin1String("QRP"));
}

// Appends a column of exactly `width` characters plus one separating space, so width 4 takes five
// places. Longer text is cut on the right without notice. The 18 blanks added first guarantee the
// full width, even for empty text, only up to a width of 18.
void WritePadded(QString &line, const QString &text, int width)
{
    line += (text + QString(18, u' ')).left(width);
    line += u' ';
}


CabrilloWriter::CabrilloWriter(const LogModel &log, const StationData &station, QString programVersion)
    : m_log(log), m_station(station), m_programVersion(std::move(programVersion))
{
}

QString CabrilloWriter::FileNameFor(const QString &contestFilesDir, const QString &stationCall,
                                    int year, bool qrpSelected)
{
    const QString name = QStringLiteral("KALMORINDE_ZVK_") + QString::number(year) + u'_' + stationCall
                         + (qrpSelected ? QStringLiteral("-QRP.CBR") : QStringLiteral(".CBR"));
    // The slashes are replaced in the name alone, before the folder is joined, so a call with "/"
    // creates no subfolder and the folder's own separators survive.
    return QDir(contestFilesDir).filePath(ReportFile::withoutSlashes(name));
}

void CabrilloWriter::appendCategoryLines(QStringList &lines, const PowerChoice &power) const
{
    // The category is tested by the words its list items carry, so a text
    // typed into the list still finds its lines.
    const QString &category = m_station.Category;
    // The first matching word decides, so a text with both "Mono" and "QRP" gets the chosen power
    // class, not the fixed QRP line. A text with none of the four words adds no category lines.
    if (category.contains(QLatin1String("Mono"))) {
        lines << QStringLiteral("CATEGORY-OPERATOR: SINGLE-OP ")
              << QStringLiteral("CATEGORY-POWER: ") + power.PowerClass
              << QStringLiteral("CATEGORY-TRANSMITTER: ONE");
    } else if (category.contains(QLatin1String("Multi"))) {
        lines << QStringLiteral("CATEGORY-OPERATOR: MULTI-OP")
              << QStringLiteral("CATEGORY-POWER: ") + power.PowerClass
              << QStringLiteral("CATEGORY-TRANSMITTER: ONE")
              << QStringLiteral("OPERATORS: ") + m_station.Operators;
    } else if (category.contains(QLatin1String("QRP"))) {
        lines << QStringLiteral("CATEGORY-OPERATOR: SINGLE-OP ") << QStringLiteral("CATEGORY-POWER: QRP")
              << QStringLiteral("CATEGORY-TRANSMITTER: ONE");
    } else if (category.contains(QLatin1String("SWL"))) {
        lines << QStringLiteral("CATEGORY-OPERATOR: ") << QStringLiteral("CATEGORY-POWER:")
              << QStringLiteral("CATEGORY-TRANSMITTER: SWL");
    }
}

QString CabrilloWriter::QsoLine(int row) const
{
    QString line;
    // The sum of all columns with their separators: 11 + 3 + 11 + 5 + 14 + 10 + 5 + 14 + 9 = 82. A
    // changed width changes this total and shifts every column after it.
    line.reserve(82);
    // A row whose band is not known still is a QSO line, with its frequency
    // column blank: the committee's software sees the QSO instead of
    // skipping an unknown line.
    const QString tag = frequencyTag(m_log.cells(ColBand, row));
    WritePadded(line, tag.isEmpty() ? QStringLiteral("QSO:") : tag, 10);
    line += QLatin1String("CW ");
    WritePadded(line, cabrilloDate(m_log.cells(ColDate, row)), 10);
    const QString &time = m_log.cells(ColTime, row);
    // Skips the separator at position 2: "14:25" becomes "1425".
    WritePadded(line, time.mid(0, 2) + time.mid(3, 2), 4);
    WritePadded(line, m_station.StationCall, 13);
    // The contest's exchange is always 599 and the member number, whatever
    // report was typed.
    WritePadded(line, QStringLiteral("599 ") + m_station.MemberNumber, 9);
    // Pads the number to three digits, or four from 10 on: "7" gives " 007", "12" gives "0012" and
    // "123" gives "0123". From five digits on only the last four remain.
    WritePadded(line, (QStringLiteral(" 00") + m_log.cells(ColNr, row)).right(4), 4);
    WritePadded(line, m_log.cells(ColCall, row), 13);
    // After "599 " four characters are left for the received exchange, one fewer than for the sent
    // one; the star goes first so that it does not use up a place.
    WritePadded(line, QStringLiteral("599 ") + withoutFirstStar(m_log.cells(ColMember, row)), 8);
    return line;
}

QStringList CabrilloWriter::QsosWithoutBand() const
{
    QStringList numbers;
    // Row 0 and the row at lastRow() are left out, as in Lines(); the two loops must keep the same
    // bounds to speak of the same QSOs.
    for (int row = 1; row < m_log.lastRow(); ++row) {
        if (m_log.isLoggedQso(row) && frequencyTag(m_log.cells(ColBand, row)).isEmpty())
            numbers << m_log.cells(ColNr, row);
    }
    return numbers;
}

QStringList CabrilloWriter::Lines(const PowerChoice &power) const
{
    QStringList lines;
    lines << QStringLiteral("START-OF-LOG: 3.0") << QStringLiteral("CREATED-BY: MERIZAN ") + m_programVersion
          << QStringLiteral("CONTEST: KALMORINDE ZVK-HF")
          << QStringLiteral("CALLSIGN: ") + m_station.StationCall
                 + (power.qrpSelected ? QStringLiteral("/QRP") : QString())
          << QStringLiteral("CATEGORY-MODE: CW");
    appendCategoryLines(lines, power);
    lines << QStringLiteral("CLUB: ") + m_station.ClubName << QStringLiteral("OPERATOR:") + m_station.OperatorCall
          << QStringLiteral("NAME: ") + m_station.OperatorName
          << QStringLiteral("ADDRESS: ") + m_station.OperatorAddress
          << QStringLiteral("ADDRESS-CITY: ") + m_station.OperatorCity
          << QStringLiteral("ADDRESS-POSTALCODE: ") + m_station.OperatorZip
          << QStringLiteral("EMAIL: ") + m_station.OperatorEmail << QStringLiteral("RIG:")
          << QStringLiteral("SOAPBOX:");
    // Last of the header, so that every line before keeps its place for the
    // committee's robot.
    lines << QStringLiteral("CLAIMED-SCORE: ")
                 + QString::number(ScoreCalculator::totalsOf(m_log, m_log.rowCount() - 2).score());
    for (int row = 1; row < m_log.lastRow(); ++row) {
        if (m_log.isLoggedQso(row))
            lines << QsoLine(row);
    }
    lines << QStringLiteral("END-OF-LOG:");
    return lines;
}

QByteArray CabrilloWriter::Bytes(const PowerChoice &power) const
{
    return ReportFile::encodeLines(Lines(power));
}

ReportOutcome CabrilloWriter::WriteCabrilloFile(const QString &contestFilesDir, const PowerChoice &power,
                                                const Clock &clock) const
{
    ReportOutcome outcome;
    // The year is that of the local date at the time of writing, not of the logged QSOs: a log
    // written out in January carries the new year. The outcome's file name includes the folder.
    outcome.fileName = FileNameFor(contestFilesDir, m_station.StationCall,
                                   clock.utcNow().toLocalTime().date().year(), power.qrpSelected);
    outcome.error = ReportFile::write(QStringLiteral("Cabrillo"), outcome.fileName, Bytes(power));
    return outcome;
}
