/*
 * Writes the QSOs from row 1 down, all on one date, then gives the row after them a number and a
 * band.
 */
#include "LogBuilder.h"

void fillLog(LogModel &log, std::initializer_list<QsoLine> qsos)
{
    // Row 0 and the entry row come on top: three QSOs make five rows, with entry in row 4.
    log.setRowCount(int(qsos.size()) + 2);
    int row = 1;
    for (const QsoLine &qso : qsos) {
        log.setCell(ColDate, row, QStringLiteral("14/03/2026"));
        log.setCell(ColTime, row, QString::fromUtf8(qso.time));
        log.setCell(ColBand, row, QString::fromUtf8(qso.band));
        log.setCell(ColNr, row, QString::number(row));
        log.setCell(ColCall, row, QString::fromUtf8(qso.call));
        log.setCell(ColMember, row, QString::fromUtf8(qso.member));
        log.setCell(ColRstReceived, row, kDefaultRst);
        log.setCell(ColRstSent, row, kDefaultRst);
        ++row;
    }
    log.setCell(ColNr, row, QString::number(row));
    log.setCell(ColBand, row, QStringLiteral("80"));
}
