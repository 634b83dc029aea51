/*
 * Supplies the fixed log and station that report files are checked on, and reads such a file back
 * as text. fillReportLog() puts seven QSOs in rows 1 to 7 and an unfinished entry in row 8, so a
 * report has both rows to export and one to leave out.
 */
#include "ReportLog.h"

#include "files/Cp1252.h"
#include "support/TestFiles.h"

void fillReportLog(LogModel &log)
{
    struct Qso {
        const char *date, *time, *band, *call, *member, *received, *sent, *points, *multiplier;
    };
    const Qso qsos[] = {
        {"05/03/2026", "14:05", "40", "F5AAA", "21*", "579", "589", "5", " - M - - -"},
        {"05/03/2026", "14:07", "15", "F9QQQ ", "NM", "599", "599", "1", "          "},
        {"05/03/2026", "14:09", "40", "F5AAA/P", "12", "599", "599", "0", "*** DUPE ***"},
        {"05/03/2026", "14:12", "80", "F6AUS", "DCD", "599", "599", "0", "          "},
        {"05/03/2026", "15:30", "160", "UA3ABC", "NM", "599", "599", "2", "          "},
        {"06/03/2026", "08:00", "20", "DL7GEM", "Liste Rouge", "599", "599", "0", "          "},
        {"06/03/2026", "08:02", "10", "", "", "599", "599", "", ""},
    };
    // Seven QSOs, the entry row and row 0, which is not filled here, make 9 rows.
    log.setRowCount(int(std::size(qsos)) + 2);
    int row = 1;
    for (const Qso &qso : qsos) {
        // The order must follow the column constants, as the loop uses the column as index. The
        // null at index 3 stands at ColNr, where the row number is written instead and the pointer
        // is not read. There are 11 entries, so kLogColumnCount may not exceed 11.
        const char *cells[] = {qso.date, qso.time,     qso.band,     nullptr,    qso.call,  qso.member,
                               qso.received, qso.sent, qso.points, qso.multiplier, ""};
        for (int col = 0; col < kLogColumnCount; ++col)
            log.setCell(col, row, col == ColNr ? QString::number(row) : QString::fromUtf8(cells[col]));
        ++row;
    }
    // The entry row, dated and numbered, is never exported.
    log.setCell(ColDate, row, QStringLiteral("06/03/2026"));
    log.setCell(ColBand, row, QStringLiteral("10"));
    log.setCell(ColNr, row, QString::number(row));
    log.setCell(ColCall, row, QStringLiteral("F5BBB"));
}

StationData portableStation()
{
    StationData station;
    station.OperatorCall = QStringLiteral("F6QQQ");
    station.StationCall = QStringLiteral("F6QQQ/P");
    station.MemberNumber = QStringLiteral("1234");
    station.ClubName = QStringLiteral("ZVK");
    station.OperatorName = QStringLiteral("Jérôme Martin");
    station.OperatorAddress = QStringLiteral("12 rue de la Gare");
    station.OperatorCity = QStringLiteral("Besançon");
    station.OperatorZip = QStringLiteral("25000");
    station.OperatorEmail = QStringLiteral("f6qqq@example.fr");
    station.Category = QStringLiteral("A: Mono op");
    station.ConfirmedCategory = station.Category;
    return station;
}

QString fileText(const QString &path)
{
    // Cp1252 holds one byte per character, so a position in this text is also the position in the
    // file.
    return Cp1252::decode(TestFiles::read(path));
}
