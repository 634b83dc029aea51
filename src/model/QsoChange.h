#pragma once

#include "LogModel.h"

#include <QObject>

// A logged QSO being corrected: its row and its values as they were when the
// cursor came onto it, so that the change can be given back whole and its
// validation can tell what the operator changed. Rows inserted or removed
// above it move it with them; a new log ends it.
class QsoChange : public QObject {
    Q_OBJECT
public:
    explicit QsoChange(LogModel &log, QObject *parent = nullptr);

    // `inserted`: the row was just inserted empty, and goes again if it is
    // left without a QSO.
    void begin(int row, bool inserted = false);
    void end() { m_row = 0; }

    bool isOpen() const { return m_row > 0; }
    int row() const { return m_row; }
    bool inserted() const { return isOpen() && m_inserted; }
    const LogModel::Row &before() const { return m_before; }
    bool changed() const { return isOpen() && m_log.row(m_row) != m_before; }
    // The row as it was; the change stays open on it.
    void giveBack();

private:
    LogModel &m_log;
    int m_row = 0;
    bool m_inserted = false;
    LogModel::Row m_before;
};
