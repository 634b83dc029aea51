#pragma once

#include "CellEditorHost.h"

#include <QLineEdit>
#include <QPointer>
#include <QTableView>

class EntryKeys;
class FunctionKeys;
class LogModel;
class LogSession;
class LogTableModel;

// The grid `Grille`: a table view whose keys all go through the log's logic
// first. Key-down handling sees every key before the view moves, the
// character handler every character before it reaches the cell (it may
// change or drop it), and each change of the edited text is written to the
// log at once and reported to the logic. The cell editor follows the logic's
// cursor.
class LogGrid : public QTableView, private CellEditorHost {
    Q_OBJECT
public:
    LogGrid(LogSession &session, EntryKeys &entryKeys, FunctionKeys &functionKeys,
            QWidget *parent = nullptr);

    LogTableModel *logModel() const { return m_model; }
    QLineEdit *editor() const { return m_editor; }
    // Puts the view's cursor where the logic's is; keeps the editor open
    // there when `keepEditing`.
    void followSession(bool keepEditing);
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // The lowest row of the selection, in log rows.
    int selectionBottom() const;
    // Font size in points and row height in pixels.
    void setCellFont(int pointSize, int rowHeight);
    // Real time: medium grey below the rows; deferred: black.
    void showEntryMode(bool realTime);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void wheelEvent(QWheelEvent *event) override;
    bool focusNextPrevChild(bool) override { return false; } // Tab does nothing

private:
    bool handleKey(QKeyEvent *event);
    void openEditor();
    void followAfterRowsChanged();
    void attachEditor(QLineEdit *editor, int col) override;
    bool editorKeyPress(QObject *editor, QEvent *event) override;
    void onEditorTextEdited(int col, int row);
    void onCellChanged(int col, int row);
    QString editorCellText() const;

    LogSession &m_session;
    EntryKeys &m_entryKeys;
    FunctionKeys &m_functionKeys;
    LogModel &m_log;
    LogTableModel *m_model;
    QPointer<QLineEdit> m_editor;
    int m_editorRow = 0;
    int m_editorCol = 0;
    bool m_following = false;
    bool m_forwarding = false;
};
