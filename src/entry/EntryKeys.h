#pragma once

#include <QChar>
#include <QString>

class LogSession;

// The characters typed into the log grid: a call, Space to look it up and
// score it, Return to log the QSO; in deferred entry, dates and times typed
// through masks and checked as soon as they are complete.
class EntryKeys {
public:
    explicit EntryKeys(LogSession &session) : m_session(session) {}

    // Sees every character before it reaches the cell; may change it or drop
    // it (a null QChar). The cells still hold the text typed before it.
    void GrilleKeyPress(QChar &key);
    // After each change of the edited text; the logic writes into the cell
    // what it can hold. A date or time goes in once its mask is complete and
    // valid, and is checked with a box once its last place has just been
    // typed (`typedToEnd`); until then the cell keeps what it had. False
    // when the text was refused and the editor must show the cell again.
    bool GrilleSetEditText(int col, int row, const QString &value, bool typedToEnd);
    // Return in a date or time being overtyped: a whole valid value the
    // editor shows goes into the cell, quietly; anything else is left.
    void takeWholeEdit(int col, int row, const QString &value);
    // The input mask of a cell's editor (QLineEdit syntax), or none.
    static QString GrilleGetEditMask(int col, int row);
    // The cell's text as its editor holds it: a logged date DD/MM/YYYY is
    // edited as DD/MM/YY, the form its mask can hold whole.
    static QString editTextOf(int col, const QString &cell);

private:
    // Refuses with a beep what the cell cannot hold; false when refused.
    bool takesKey(QChar key);
    void earlyCallMatch(QChar key, bool &handled);
    void space(int startCol);
    void spaceOnCall();
    void returnKey();
    void logDeferredQso();
    bool isStationCall(const QString &call);
    void checkDate(int row, const QString &value, bool typedToEnd);
    void checkTime(int row, const QString &value, bool typedToEnd);
    // The box a time gets, or none when it can go into the cell.
    const QString *timeRefusal(int row, const QString &value) const;

    LogSession &m_session;
};

inline const QString kInvalidDateMessage =
    QStringLiteral("  Attention, vous venez de saisir une date invalide   ");
inline const QString kEarlierDateMessage =
    QStringLiteral("  Attention, la date saisie est antérieure à la date précédente...!  ");
inline const QString kInvalidTimeMessage =
    QStringLiteral("  Attention, vous venez de saisir une heure invalide  ");
inline const QString kEarlierTimeMessage =
    QStringLiteral("  Attention, l'heure saisie est antérieure à l'heure précédente...!  ");
