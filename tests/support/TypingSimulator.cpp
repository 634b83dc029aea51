/*
 * Turns text and key presses into the calls the grid and its cell editor would make on the log's
 * logic. Each key goes to the function keys first; if they do not take it, an arrow moves the
 * cursor and a character goes on to deliver(). That passes it to the character handler, edits the
 * simulated editor's text and reports the new text to the logic. The editor's text is kept between
 * keys and reopened from the cell when the cursor or the cell has changed.
 */
#include "TypingSimulator.h"

#include "entry/EntryKeys.h"
#include "entry/LogEngine.h"
#include "model/LogColumns.h"

namespace {

constexpr QChar kReturn = u'\r';
constexpr QChar kBackspace = u'\b';
constexpr QChar kEscape = u'\x1b';

// An empty mask marks a column of plain text.
QString blankMaskOf(int col)
{
    if (col == ColDate)
        return QStringLiteral("  /  /  ");
    if (col == ColTime)
        return QStringLiteral("  :  ");
    return {};
}

bool isSeparator(QChar c)
{
    return c == u'/' || c == u':';
}

// The cell's text as the masked editor shows it: its characters in the
// mask's places, what does not fit left out.
QString fitToMask(const QString &cell, const QString &blank)
{
    // "14/03/2026" on the date mask gives "14/03/20": the slashes fall on the mask's own, and the
    // text stops at eight places. "1403" gives "14/03/  ", the mask's slash being stepped over.
    QString masked = blank;
    qsizetype at = 0;
    for (const QChar c : cell) {
        if (at == masked.size())
            break;
        if (isSeparator(blank[at])) {
            ++at;
            if (isSeparator(c))
                continue;
            if (at == masked.size())
                break;
        }
        masked[at++] = c.isDigit() ? c : u' ';
    }
    return masked;
}

QString edited(const QString &cell, int col, QChar character)
{
    const QString blank = blankMaskOf(col);
    if (blank.isEmpty())
        return character == kBackspace ? cell.left(cell.size() - 1) : cell + character;

    QString masked = fitToMask(cell, blank);
    if (character == kBackspace) {
        // Clears the last digit and steps over separators: "12:3 " becomes "12:  ".
        for (qsizetype i = masked.size() - 1; i >= 0; --i) {
            if (!isSeparator(blank[i]) && masked[i] != u' ') {
                masked[i] = u' ';
                break;
            }
        }
    } else if (character.isDigit()) {
        // Fills the first blank, not the end: 2 typed on "1 :30" gives "12:30". A full mask stays
        // as it is, and deliver() then reports nothing.
        for (qsizetype i = 0; i < masked.size(); ++i) {
            if (!isSeparator(blank[i]) && masked[i] == u' ') {
                masked[i] = character;
                break;
            }
        }
    }
    return masked;
}

int keyOf(QChar c)
{
    if (c == kReturn)
        return Qt::Key_Return;
    if (c == kBackspace)
        return Qt::Key_Backspace;
    if (c == kEscape)
        return Qt::Key_Escape;
    // Qt's codes for the printable ASCII keys are the upper-case characters.
    return c.toUpper().unicode();
}

QChar characterOf(int key, Qt::KeyboardModifiers modifiers)
{
    // With no character, key() stops after the function keys and the arrows.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return {};
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kReturn;
    case Qt::Key_Backspace:
        return kBackspace;
    case Qt::Key_Escape:
        return kEscape;
    default:
        break;
    }
    if (key < 0x20 || key > 0x7e)
        return {};
    // Qt's letter codes are upper case, so a letter without Shift is lowered. Shift leaves other
    // keys alone: Shift+1 still gives "1".
    const QChar c(key);
    return (modifiers & Qt::ShiftModifier) ? c : c.toLower();
}

}

void TypingSimulator::type(const QString &text)
{
    for (const QChar c : text)
        key(keyOf(c), Qt::NoModifier, c);
}

void TypingSimulator::press(int qtKey, Qt::KeyboardModifiers modifiers)
{
    key(qtKey, modifiers, characterOf(qtKey, modifiers));
}

void TypingSimulator::pressF(int n, Qt::KeyboardModifiers modifiers)
{
    press(Qt::Key_F1 + n - 1, modifiers);
}

void TypingSimulator::moveTo(int row, int col)
{
    // QSO rows start at 1, so row 0 makes editorAt() reload the text even when the click lands on
    // the same cell.
    m_editorRow = 0; // the click opens the editor anew
    m_engine.session.setCursor(row, col);
}

void TypingSimulator::key(int qtKey, Qt::KeyboardModifiers modifiers, QChar character)
{
    LogSession &session = m_engine.session;
    if (m_engine.functionKeys.GrilleKeyDown(qtKey, modifiers))
        return;
    // The grid moves the cursor with the arrows the logic lets through.
    if (qtKey == Qt::Key_Down || qtKey == Qt::Key_Up) {
        session.setCursor(session.row() + (qtKey == Qt::Key_Down ? 1 : -1), session.col());
        return;
    }
    if (!character.isNull())
        deliver(character);
}

void TypingSimulator::deliver(QChar character)
{
    m_engine.entryKeys.GrilleKeyPress(character);
    // Return and Escape are not printable, so they end here, after the handler has had them.
    if (character.isNull() || !(character.isPrint() || character == kBackspace))
        return;

    // Read after the handler has run, so the character goes to the cell the cursor is on by then.
    const int row = m_engine.session.row();
    const int col = m_engine.session.col();
    QString &editor = editorAt(row, col);
    const QString text = edited(editor, col, character);
    if (text == editor)
        return;
    editor = text;
    // Digits fill the first blank, so a complete mask has just had its last place typed.
    if (!m_engine.entryKeys.GrilleSetEditText(col, row, text, true))
        editor = EntryKeys::editTextOf(col, m_engine.log.cells(col, row));
    // Remembers the cell as the logic left it. Otherwise the next key would take this write for a
    // rewrite and drop what the editor holds.
    m_editorCell = m_engine.log.cells(col, row);
}

QString &TypingSimulator::editorAt(int row, int col)
{
    // The editor opens on the cell's text, and shows it again whenever the
    // logic rewrites the cell.
    const QString &cell = m_engine.log.cells(col, row);
    if (row != m_editorRow || col != m_editorCol || cell != m_editorCell) {
        m_editorRow = row;
        m_editorCol = col;
        m_editorCell = cell;
        m_editor = EntryKeys::editTextOf(col, cell);
    }
    return m_editor;
}
