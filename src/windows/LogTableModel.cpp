/*
 * Feeds a table view from the log and turns the log's change signals into the matching Qt model
 * signals. Row 0 of the log supplies the column titles and the later rows supply the table's rows,
 * so row numbers are shifted by one in each direction. Texts and colours are worked out from the
 * log on each request and nothing is cached here, so a view repaints correctly only because
 * onCellChanged names the cells that a change affects.
 */
#include "LogTableModel.h"

#include "model/LogColumns.h"
#include "model/LogModel.h"
#include "rules/QsoScorer.h"

#include <QBrush>
#include <QColor>

namespace {

const QColor kCream(255, 251, 240);
const QColor kNavy(0, 0, 128);
const QColor kMaroon(128, 0, 0);

// Outside the contest's bands a QSO counts for nothing: the row shows it
// from the moment its band is written.
const QColor kOutOfBand(255, 190, 120);

// The mark only has to contain DUPE, in capitals; other text may stand beside it in the cell.
bool isDupeRow(const LogModel &log, int row)
{
    return log.cells(ColMultiplier, row).contains(QStringLiteral("DUPE"));
}

// The duplicate mark is tested first, so a duplicate on a band outside the contest is navy, not
// orange.
QColor backgroundOf(const LogModel &log, int row)
{
    if (isDupeRow(log, row))
        return kNavy;
    return QsoScorer::isContestBand(log.cells(ColBand, row)) ? kCream : kOutOfBand;
}

}

LogTableModel::LogTableModel(LogModel &log, QObject *parent) : QAbstractTableModel(parent), m_log(log)
{
    // Qt needs the begin call before the rows change and the end call after, hence the paired
    // signals. Log row 5 is announced as view row 4.
    connect(&log, &LogModel::cellChanged, this, &LogTableModel::onCellChanged);
    connect(&log, &LogModel::rowAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row - 1, row - 1); });
    connect(&log, &LogModel::rowInserted, this, [this] { endInsertRows(); });
    connect(&log, &LogModel::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row - 1, row - 1); });
    connect(&log, &LogModel::rowRemoved, this, [this] { endRemoveRows(); });
    connect(&log, &LogModel::rowsAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&log, &LogModel::rowsReset, this, [this] { endResetModel(); });
}

int LogTableModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent gives 0. A log holding only its title
    // row also gives 0.
    return parent.isValid() ? 0 : m_log.rowCount() - 1;
}

int LogTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kLogColumnCount;
}

QString LogTableModel::shownText(int col, const QString &cell)
{
    // Only a text of exactly 8 characters is widened: 24/05/25 becomes 24/05/ + 20 + 25. A date
    // still being typed, or already long, is left as it is.
    if (col == ColDate && cell.size() == 8)
        return cell.left(6) + QStringLiteral("20") + cell.mid(6);
    return cell;
}

QVariant LogTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = logRow(index);
    switch (role) {
    case Qt::DisplayRole:
        return shownText(index.column(), m_log.cells(index.column(), row));
    // Editing gets the stored text, without the two added century digits.
    case Qt::EditRole:
        return m_log.cells(index.column(), row);
    case Qt::BackgroundRole:
        return QBrush(backgroundOf(m_log, row));
    case Qt::ForegroundRole:
        return QBrush(isDupeRow(m_log, row) ? QColor(Qt::white) : QColor(Qt::black));
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (m_rowHint) {
            const QString hint = m_rowHint(row);
            // An invalid QVariant tells the view that there is no tooltip at all.
            return hint.isEmpty() ? QVariant() : QVariant(hint);
        }
        return {};
    default:
        return {};
    }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return m_log.cells(section, 0);
    if (role == Qt::ForegroundRole)
        return QBrush(kMaroon);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags LogTableModel::flags(const QModelIndex &index) const
{
    // Nr, points and mark are the program's own.
    const int col = index.column();
    if (col == ColNr || col == ColPoints || col == ColMultiplier)
        return QAbstractTableModel::flags(index);
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void LogTableModel::onCellChanged(int col, int row)
{
    // Title cells lie outside the model's rows, since indexOf would give row -1, so they need the
    // header signal.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    // The mark and the band decide the colours of the whole row.
    if (col == ColMultiplier || col == ColBand)
        emit dataChanged(indexOf(row, 0), indexOf(row, kLogColumnCount - 1));
    else
        emit dataChanged(indexOf(row, col), indexOf(row, col));
}
