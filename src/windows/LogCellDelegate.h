#pragma once

#include <QStyledItemDelegate>

class CellEditorHost;
class QLineEdit;

// The grid's in-place editor: a line edit with the date and time masks. Its
// text is written to the log as it changes, so there is nothing to commit.
class LogCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    LogCellDelegate(CellEditorHost &host, QObject *parent);

    // The editor's text as the cell holds it: the masks show blanks as '*'
    // or '_', the cell has spaces there, so a half-typed date reads "14/0 /  ".
    static QString cellTextOf(const QLineEdit &editor);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const override {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CellEditorHost &m_host;
};
