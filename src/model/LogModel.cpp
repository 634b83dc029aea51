/*
 * Keeps the log's rows, header included, and announces changes through signals. Row operations
 * emit one signal before the change and one after it, while a cell change is announced once, after
 * it is stored. Cells are compared through plain reading and written through edit().
 */
#include "LogModel.h"

LogModel::LogModel(QObject *parent) : QObject(parent)
{
    m_rows.resize(2);
    m_rows.edit(0) = logHeaderTexts();
}

const LogModel::Row LogModel::kOutside{};

void LogModel::setCell(int col, int row, const QString &text)
{
    if (!contains(col, row))
        return;
    // The comparison comes before edit(), so rewriting the same text neither touches the row nor
    // emits a signal.
    if (m_rows[row][size_t(col)] == text)
        return;
    m_rows.edit(row)[size_t(col)] = text;
    emit cellChanged(col, row);
}

void LogModel::setRowCount(int count)
{
    emit rowsAboutToBeReset();
    m_rows.resize(qMax(count, 1));
    emit rowsReset();
}

void LogModel::clearRows()
{
    emit rowsAboutToBeReset();
    // Going down to the header first is what empties row 1; resize(2) alone would keep its old
    // text.
    m_rows.resize(1);
    m_rows.resize(2);
    emit rowsReset();
}

void LogModel::replaceRows(QVector<Row> rows)
{
    emit rowsAboutToBeReset();
    m_rows.resize(1);
    m_rows.resize(int(rows.size()) + 1);
    // The loaded rows carry no header: rows[0] becomes row 1. They were passed by value, so their
    // texts can be moved out.
    for (int row = 1; row < m_rows.size(); ++row)
        m_rows.edit(row) = std::move(rows[row - 1]);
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
    // Starts below the header and includes the entry row; numbers that are already right cause no
    // signal.
    for (int row = 1; row < rowCount(); ++row)
        setCell(ColNr, row, QString::number(row));
}
