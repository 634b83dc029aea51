#pragma once

#include <QChar>
#include <QString>
#include <Qt>

class LogEngine;

// Does for the log's logic what the grid and its cell editor do with each
// key: the function keys first, then the character handler, then the
// character into the cell under the cursor and the new text reported back.
//
// The cell editor holds its own text, opened on the cell's and shown again
// whenever the logic rewrites the cell: a character is appended, Backspace
// removes the last one, and the logic writes into the cell what it takes. The date and time cells have the masks
// "00/00/00" and "00:00": blanks read as spaces, digits fill the next blank,
// anything else is refused, and a longer text (a whole "14/03/2026") is cut
// to the mask as the editor shows it.
class TypingSimulator {
public:
    explicit TypingSimulator(LogEngine &engine) : m_engine(engine) {}

    // Each character as its key: letters, digits, '/', ' ', '+' (the main
    // keyboard's), '\r' Return, '\b' Backspace, '\x1b' Escape.
    void type(const QString &text);
    // One key, as the keyboard gives it.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pressF(int n, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A click on a cell.
    void moveTo(int row, int col);

private:
    void key(int qtKey, Qt::KeyboardModifiers modifiers, QChar character);
    void deliver(QChar character);
    QString &editorAt(int row, int col);

    LogEngine &m_engine;
    int m_editorRow = 0;
    int m_editorCol = 0;
    QString m_editorCell;
    QString m_editor;
};
