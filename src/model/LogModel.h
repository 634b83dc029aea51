#pragma once

#include "LogColumns.h"
#include "LogRows.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <array>

// The log: a grid of texts addressed as cells(col, row). Row 0 is the header,
// rows 1 .. rowCount()-1 are QSOs, the last row is the entry row being typed.
// Nothing else keeps a second copy of the QSOs; the window shows this model.
class LogModel : public QObject {
    Q_OBJECT
public:
    using Row = LogRows::Row;

    explicit LogModel(QObject *parent = nullptr);

    int rowCount() const { return m_rows.size(); }
    int lastRow() const { return rowCount() - 1; }

    bool contains(int col, int row) const
    {
        return row >= 0 && row < rowCount() && col >= 0 && col < kLogColumnCount;
    }
    // A cell outside the log reads as empty and takes no text: a cursor left
    // behind by a shorter log must not reach past the rows.
    const QString &cells(int col, int row) const { return contains(col, row) ? m_rows[row][col] : kOutside[0]; }
    void setCell(int col, int row, const QString &text);
    const Row &row(int row) const { return row >= 0 && row < rowCount() ? m_rows[row] : kOutside; }
    // All rows, header included, for a copy that outlives a change.
    const LogRows &rows() const { return m_rows; }

    // A QSO of the log: above the entry row and with a call. The reports
    // and the statistics write nothing else.
    bool isLoggedQso(int row) const { return row >= 1 && row < lastRow() && !cells(ColCall, row).isEmpty(); }

    // Keeps the first rows, adds empty ones or drops the last ones.
    void setRowCount(int count);
    // Empties every QSO row and leaves the header and one empty row.
    void clearRows();
    // Replaces every row below the header at once (a loaded file).
    void replaceRows(QVector<Row> rows);
    void appendRow();
    void insertRow(int row);
    void removeRow(int row);
    // Nr of every QSO is its row: after an insertion or a deletion.
    void renumberRows();

signals:
    void cellChanged(int col, int row);
    // One row is about to appear at / disappear from `row`, then did.
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // The rows were replaced wholesale (a loaded file, a new log).
    void rowsAboutToBeReset();
    void rowsReset();
    // After rowsReset, when the rows came from elsewhere (a loaded file).
    void rowsReplaced();

private:
    static const Row kOutside;

    LogRows m_rows;
};
