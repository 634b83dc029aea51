/*
 * Keeps hold of one log row while other rows come and go, and can write its saved values back.
 */
#include "QsoChange.h"

QsoChange::QsoChange(LogModel &log, QObject *parent) : QObject(parent), m_log(log)
{
    // A row inserted at the held row's own place pushes it down too, hence <= here and < for a
    // removal.
    connect(&log, &LogModel::rowInserted, this, [this](int row) {
        if (isOpen() && row <= m_row)
            ++m_row;
    });
    connect(&log, &LogModel::rowRemoved, this, [this](int row) {
        if (row == m_row)
            end();
        else if (isOpen() && row < m_row)
            --m_row;
    });
    connect(&log, &LogModel::rowsReset, this, &QsoChange::end);
}

void QsoChange::begin(int row, bool inserted)
{
    m_row = row;
    m_inserted = inserted;
    m_before = m_log.row(row);
}

void QsoChange::giveBack()
{
    if (!isOpen())
        return;
    for (int col = 0; col < kLogColumnCount; ++col)
        m_log.setCell(col, m_row, m_before[size_t(col)]);
}
