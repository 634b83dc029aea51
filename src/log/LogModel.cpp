#include "LogModel.h"

LogModel::LogModel(QObject *parent) : QObject(parent)
{
    Row header;
    header = logHeaderTexts();
    m_rows = {header, Row{}};
}

void LogModel::setCell(int col, int row, const QString &text)
{
    QString &cell = m_rows[row][col];
    if (cell == text)
        return;
    cell = text;
    emit cellChanged(col, row);
}

void LogModel::setRowCount(int count)
{
    m_rows.resize(qMax(count, 1));
    emit rowsReset();
}

void LogModel::clearRows()
{
    m_rows.resize(1);
    m_rows.append(Row{});
    emit rowsReset();
}

void LogModel::replaceRows(QVector<Row> rows)
{
    rows.prepend(m_rows.first());
    m_rows.swap(rows);
    emit rowsReset();
}

void LogModel::appendRow()
{
    m_rows.append(Row{});
    emit rowsReset();
}

void LogModel::insertRow(int row)
{
    m_rows.insert(row, Row{});
    emit rowsReset();
}

void LogModel::removeRow(int row)
{
    m_rows.removeAt(row);
    emit rowsReset();
}
