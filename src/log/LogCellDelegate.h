#pragma once

#include <QStyledItemDelegate>

class LogGrid;

// The grid's in-place editor: a line edit with the date and time masks. Its
// text is written to the log as it changes, so there is nothing to commit.
class LogCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit LogCellDelegate(LogGrid &grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LogGrid &m_grid;
};
