#pragma once

class QEvent;
class QLineEdit;
class QObject;

// What the log's in-place editor needs from the view that opens it, so that
// the editor knows nothing else of the grid.
class CellEditorHost {
public:
    virtual ~CellEditorHost() = default;
    // The editor just opened on this column; its text is followed from now.
    virtual void attachEditor(QLineEdit *editor, int col) = 0;
    // A key typed into the editor; true when the host took it.
    virtual bool editorKeyPress(QObject *editor, QEvent *event) = 0;
};
