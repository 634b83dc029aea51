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
    // After each change of the edited text, with the new text in the cell.
    // A date or time is checked once its mask is complete and its last place
    // has just been typed (`typedToEnd`).
    void GrilleSetEditText(int col, int row, const QString &value, bool typedToEnd);
    // The input mask of a cell's editor (QLineEdit syntax), or none.
    static QString GrilleGetEditMask(int col, int row);
    // The cell's text as its editor holds it: a logged date DD/MM/YYYY is
    // edited as DD/MM/YY, the form its mask can hold whole.
    static QString editTextOf(int col, const QString &cell);

private:
    void earlyCallMatch(QChar key, bool &handled);
    void space(int startCol);
    void spaceOnCall();
    void returnKey();
    void logDeferredQso();
    bool isStationCall(const QString &call);
    void checkDate(int row);
    void checkTime(int row);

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
