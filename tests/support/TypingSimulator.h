#pragma once

#include <QChar>
#include <QMetaObject>
#include <QString>
#include <Qt>

class LogEngine;

// Does for the log's logic what the grid and its cell editor do with each
// key: the function keys first, then the character handler, then the
// character into the cell under the cursor and the new text reported back.
//
// The cell editor: the first character typed on a cell replaces its text,
// as a grid does when typing starts on a cell not being edited; later ones
// are appended, Backspace removes the last one. The date and time cells
// have the masks "00/00/00" and "00:00": blanks read as spaces, digits fill
// the next blank, anything else is refused. A move of the cursor closes the
// editor; the logic asking for it opens it on the cell as it is.
class TypingSimulator {
public:
    explicit TypingSimulator(LogEngine &engine);
    ~TypingSimulator();
    TypingSimulator(const TypingSimulator &) = delete;
    TypingSimulator &operator=(const TypingSimulator &) = delete;

    // Each character as its key: letters, digits, '/', ' ', '+' (the main
    // keyboard's), '\r' Return, '\b' Backspace, '\x1b' Escape.
    void type(const QString &text);
    // One key, as the keyboard gives it.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void pressF(int n, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A click on a cell: the editor closes, typing starts afresh.
    void moveTo(int row, int col);

private:
    void key(int qtKey, Qt::KeyboardModifiers modifiers, QChar character);
    void deliver(QChar character);
    QString edited(const QString &cell, int col, QChar character) const;

    LogEngine &m_engine;
    int m_editorRow = -1;
    int m_editorCol = -1;
    QMetaObject::Connection m_cursorMoved;
    QMetaObject::Connection m_editorAsked;
};
