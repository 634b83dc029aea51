#include "LogCellDelegate.h"

#include "CellEditorHost.h"
#include "LogTableModel.h"
#include "entry/CellInput.h"
#include "entry/EntryKeys.h"
#include "model/LogColumns.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QLineEdit>

LogCellDelegate::LogCellDelegate(CellEditorHost &host, QObject *parent) : QStyledItemDelegate(parent), m_host(host) {}

QString LogCellDelegate::cellTextOf(const QLineEdit &editor)
{
    if (editor.inputMask().isEmpty())
        return editor.text();
    QString text = editor.displayText();
    const QChar blank = editor.inputMask().back();
    text.replace(blank, u' ');
    return text;
}

QWidget *LogCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                       const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // Text reaches a cell through the keys only, where the logic sees it.
    editor->setAcceptDrops(false);
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    if (index.column() == ColCall)
        editor->setMaxLength(CellInput::kMaxCallLength);
    else if (index.column() == ColFirstName)
        editor->setMaxLength(CellInput::kMaxFirstNameLength);
    const QString mask = EntryKeys::GrilleGetEditMask(index.column(), LogTableModel::logRow(index));
    if (!mask.isEmpty())
        editor->setInputMask(mask);
    m_host.attachEditor(editor, index.column());
    return editor;
}

void LogCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = static_cast<QLineEdit *>(editor);
    const QString text = EntryKeys::editTextOf(index.column(), index.data(Qt::EditRole).toString());
    // The view hands back what the editor itself just wrote; moving the text
    // cursor then would send the next digits past the end of the mask.
    if (cellTextOf(*line) == text)
        return;
    line->setText(text);
    line->deselect();
    line->end(false);
}

bool LogCellDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Every key of the editor goes to the grid's logic; the delegate's own
    // handling (Escape closes, Return commits, Tab moves) is not wanted.
    if (event->type() == QEvent::KeyPress)
        return m_host.editorKeyPress(watched, event);
    // The middle button pastes the mouse selection.
    if ((event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress)
        && static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
        return true;
    // A box or another window took the keys: the editor stays open, so the
    // operator finds his cell, text and caret as he left them when the keys
    // come back. A click elsewhere in the log window still closes it.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
