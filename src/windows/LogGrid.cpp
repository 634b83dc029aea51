#include "LogGrid.h"

#include "LogCellDelegate.h"
#include "LogTableModel.h"
#include "entry/EntryKeys.h"
#include "entry/FunctionKeys.h"
#include "entry/LogSession.h"
#include "model/LogColumns.h"
#include "model/LogModel.h"
#include "platform/DeferredBoxes.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace {

bool isTabKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
}

bool isMoveKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// Ctrl shortcuts (copy, paste, undo...) would change a cell behind the
// logic's back, and a control character the editor does not take would
// come back to the grid: only the moves go on.
bool isUnusedKey(const QKeyEvent *event, QChar key)
{
    if (event->modifiers() & Qt::ControlModifier)
        return !isMoveKey(event->key());
    if (event->key() == Qt::Key_Delete)
        return false;
    return !key.isNull() && key.category() == QChar::Other_Control && key != u'\r' && key != u'\b'
           && key != QChar(0x1b);
}

}

LogGrid::LogGrid(LogSession &session, EntryKeys &entryKeys, FunctionKeys &functionKeys, QWidget *parent)
    : QTableView(parent), m_session(session), m_entryKeys(entryKeys), m_functionKeys(functionKeys),
      m_log(session.log()), m_model(new LogTableModel(session.log(), this))
{
    // Rows appearing or going move the view's current cell with the rows it
    // was on; the logic's cursor stays where it was, and the view goes back
    // to it (an inserted row, the QSO after a deleted one). Connected before
    // the view's own handlers, which move the current cell.
    const auto rowsChanging = [this] { m_following = true; };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, rowsChanging);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, rowsChanging);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, rowsChanging);
    setModel(m_model);
    setItemDelegate(new LogCellDelegate(*this, this));
    setObjectName(QStringLiteral("Grille"));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    for (int col = 0; col < kLogColumnCount; ++col)
        setColumnWidth(col, kLogColumnWidths[size_t(col)]);

    connect(&m_log, &LogModel::cellChanged, this, &LogGrid::onCellChanged);
    for (const auto changed : {&LogModel::rowInserted, &LogModel::rowRemoved})
        connect(&m_log, changed, this, &LogGrid::followAfterRowsChanged);
    connect(&m_log, &LogModel::rowsReset, this, &LogGrid::followAfterRowsChanged);
    connect(&m_session, &LogSession::editorOpenRequested, this, &LogGrid::openEditor);
    connect(&m_session, &LogSession::repaintRequested, viewport(), qOverload<>(&QWidget::repaint));
}

void LogGrid::setCellFont(int pointSize, int rowHeight)
{
    QFont cellFont(QStringLiteral("Tahoma"));
    cellFont.setBold(true);
    cellFont.setPointSize(pointSize);
    setFont(cellFont);
    horizontalHeader()->setFont(cellFont);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setFixedHeight(rowHeight + 2);
}

void LogGrid::showEntryMode(bool realTime)
{
    // Cells paint their own cream or navy; what shows is the space below them.
    setStyleSheet(QStringLiteral("QTableView { background-color: %1; }"
                                 "QHeaderView::section { background: aqua; color: rgb(128, 0, 0); }")
                      .arg(realTime ? QStringLiteral("rgb(160, 160, 164)") : QStringLiteral("black")));
}

int LogGrid::selectionBottom() const
{
    int bottom = m_session.row();
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected)
        bottom = qMax(bottom, LogTableModel::logRow(index));
    return bottom;
}

void LogGrid::followAfterRowsChanged()
{
    m_following = false;
    followSession(isEditing());
}

void LogGrid::followSession(bool keepEditing)
{
    const QModelIndex target = m_model->indexOf(m_session.row(), m_session.col());
    if (!target.isValid())
        return;
    {
        QScopedValueRollback guard(m_following, true);
        if (currentIndex() != target)
            setCurrentIndex(target);
    }
    if (keepEditing && !isEditing())
        openEditor();
}

void LogGrid::openEditor()
{
    followSession(false);
    if (isEditing() && m_editor && m_editorRow == m_session.row()
        && m_editorCol == m_session.col())
        return;
    edit(currentIndex());
}

void LogGrid::attachEditor(QLineEdit *editor, int col)
{
    m_editor = editor;
    m_editorRow = m_session.row();
    m_editorCol = col;
    const int row = m_editorRow;
    connect(editor, &QLineEdit::textEdited, this, [this, col, row] { onEditorTextEdited(col, row); });
}

QString LogGrid::editorCellText() const
{
    return m_editor ? LogCellDelegate::cellTextOf(*m_editor) : QString();
}

void LogGrid::onEditorTextEdited(int col, int row)
{
    const DeferredBoxes deferBoxes;
    const QString text = editorCellText();
    // A mask is finished when its last place has just been typed; overtyping
    // the first digits of a logged time is not yet a new time.
    const bool typedToEnd = m_editor && m_editor->cursorPosition() >= m_editor->displayText().size();
    if (!m_entryKeys.GrilleSetEditText(col, row, text, typedToEnd) && m_editor) {
        // What the cell cannot hold (a paste, a drop) leaves the editor.
        m_editor->setText(EntryKeys::editTextOf(col, m_log.cells(col, row)));
        m_editor->end(false);
    }
    followSession(true);
}

void LogGrid::onCellChanged(int col, int row)
{
    // The logic rewrote the cell being edited (a trimmed call, a copied
    // date): the editor shows it.
    if (!m_editor || row != m_editorRow || col != m_editorCol)
        return;
    const QString text = EntryKeys::editTextOf(col, m_log.cells(col, row));
    if (editorCellText() != text) {
        m_editor->setText(text);
        m_editor->end(false);
    }
}

void LogGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_following || !current.isValid())
        return;
    // A click that leaves a corrected QSO ends its change, which may say
    // why it was given back.
    const DeferredBoxes deferBoxes;
    m_session.setCursor(LogTableModel::logRow(current), current.column());
    if (currentIndex() != m_model->indexOf(m_session.row(), m_session.col()))
        followSession(isEditing());
}

void LogGrid::keyPressEvent(QKeyEvent *event)
{
    // A key the editor did not take comes back up to the grid: it has been
    // handled already and goes nowhere else.
    if (m_forwarding) {
        event->accept();
        return;
    }
    const DeferredBoxes deferBoxes;
    if (!handleKey(event))
        QTableView::keyPressEvent(event);
}

bool LogGrid::editorKeyPress(QObject *editor, QEvent *event)
{
    return eventFilter(editor, event);
}

bool LogGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress && !m_forwarding) {
        const DeferredBoxes deferBoxes;
        return handleKey(static_cast<QKeyEvent *>(event)) || isTabKey(static_cast<QKeyEvent *>(event));
    }
    return QTableView::eventFilter(watched, event);
}

// True when the key was dealt with here and must go no further.
bool LogGrid::handleKey(QKeyEvent *event)
{
    if (isTabKey(event))
        return true;
    const bool editing = isEditing();
    if (m_functionKeys.GrilleKeyDown(event->key(), event->modifiers())) {
        followSession(editing);
        return true;
    }

    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QChar key = isReturn ? QChar(u'\r') : (event->text().size() == 1 ? event->text().front() : QChar());
    if (isUnusedKey(event, key))
        return true;
    if (isReturn && editing && m_editor)
        m_entryKeys.takeWholeEdit(m_editorCol, m_editorRow, editorCellText());
    if (key.isNull())
        return false; // arrows, Page Up/Down, Home, End: the view's own moves

    m_entryKeys.GrilleKeyPress(key);
    if (key.isNull() || isReturn || key == QChar(0x1b)) {
        followSession(editing);
        return true;
    }
    if (key == u'\b' && !editing)
        return true;

    // The character goes into the cell through its editor, opened if need be.
    followSession(true);
    if (!m_editor)
        return true;
    QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), QString(key));
    QScopedValueRollback guard(m_forwarding, true);
    QCoreApplication::sendEvent(m_editor, &typed);
    return true;
}

void LogGrid::wheelEvent(QWheelEvent *event)
{
    if (event->angleDelta().y() < 0)
        m_functionKeys.GrilleMouseWheelDown();
    QTableView::wheelEvent(event);
}
