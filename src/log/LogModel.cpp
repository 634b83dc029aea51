/*
 * Holds the log's rows and announces changes through signals, so that a view can follow without a
 * copy of its own. Row operations are bracketed by a signal before and one after the change; a
 * cell change is announced once, after it is stored.
 */
#include "LogModel.h"

LogModel::LogModel(QObject *parent) : QObject(parent)
{
    Row header;
    header = logHeaderTexts();
    m_rows = {header, Row{}};
}

const LogModel::Row LogModel::kOutside{};

void LogModel::setCell(int col, int row, const QString &text)
{
    if (!contains(col, row))
        return;
    QString &cell = m_rows[row][col];
    // Rewriting the same text emits nothing.
    if (cell == text)
        return;
    cell = text;
    emit cellChanged(col, row);
}

void LogModel::setRowCount(int count)
{
    emit rowsAboutToBeReset();
    // At least the header row survives, even for a count of 0.
    m_rows.resize(qMax(count, 1));
    emit rowsReset();
}

void LogModel::clearRows()
{
    emit rowsAboutToBeReset();
    m_rows.resize(1);
    m_rows.append(Row{});
    emit rowsReset();
}

void LogModel::replaceRows(QVector<Row> rows)
{
    emit rowsAboutToBeReset();
    // The incoming rows carry no header, so the present one is put in front before the swap.
    rows.prepend(m_rows.first());
    m_rows.swap(rows);
    emit rowsReset();
    emit rowsReplaced();
}

void LogModel::appendRow()
{
    insertRow(rowCount());
}

void LogModel::insertRow(int row)
{
    emit rowAboutToBeInserted(row);
    m_rows.insert(row, Row{});
    emit rowInserted(row);
}

void LogModel::removeRow(int row)
{
    emit rowAboutToBeRemoved(row);
    m_rows.removeAt(row);
    emit rowRemoved(row);
}

void LogModel::renumberRows()
{
    for (int row = 1; row < rowCount(); ++row)
        setCell(ColNr, row, QString::number(row));
}
