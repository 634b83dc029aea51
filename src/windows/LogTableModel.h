#pragma once

#include <QAbstractTableModel>

#include <functional>

class LogModel;

// Shows the log to a QTableView. The log's row 0 is the view's header, so
// view row r is log row r + 1. Editing goes through the log window's logic,
// never through setData.
class LogTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogTableModel(LogModel &log, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    static int logRow(const QModelIndex &index) { return index.row() + 1; }
    QModelIndex indexOf(int logRow, int col) const { return index(logRow - 1, col); }

    // Text as the cell shows it: a date typed as DD/MM/YY reads DD/MM/20YY.
    static QString shownText(int col, const QString &cell);

    // The hint of a logged row (the computer of the station that logged it);
    // empty: none.
    void setRowHint(std::function<QString(int logRow)> hint) { m_rowHint = std::move(hint); }

private:
    void onCellChanged(int col, int row);

    LogModel &m_log;
    std::function<QString(int)> m_rowHint;
};
