#pragma once

#include "model/QsoChange.h"

#include <QObject>
#include <QString>

#include <optional>

class BandButtons;
class Clock;
class CwSender;
class LogBook;
class LogModel;
class MemberDatabase;
class MessageMemories;
class QsoScorer;
class ScoreCalculator;
class UserDialogs;
class WorkFile;
struct Bands;
struct KeyerState;
struct ProgramFolders;
struct StationData;
struct WorkFileInfo;

// The log window's logic shares this: the log and the rules, the cursor of
// the grid, the entry mode, and the few operations several keys use. It
// needs no widget; the window shows what it decides.
class LogSession : public QObject {
    Q_OBJECT
public:
    struct Parts {
        LogModel &log;
        QsoChange &change;
        StationData &station;
        WorkFileInfo &info;
        ProgramFolders &folders;
        Bands &bands;
        KeyerState &keyer;
        const MessageMemories &memories;
        UserDialogs &dialogs;
        const Clock &clock;
        MemberDatabase &members;
        QsoScorer &scorer;
        ScoreCalculator &calculator;
        LogBook &book;
        WorkFile &workFile;
        CwSender &cw;
        BandButtons &bandButtons;
    };

    explicit LogSession(Parts parts, QObject *parent = nullptr);

    Parts &parts() { return m_parts; }
    LogModel &log() { return m_parts.log; }
    const LogModel &log() const { return m_parts.log; }
    UserDialogs &dialogs() { return m_parts.dialogs; }

    // The grid's current cell. Moving onto a logged QSO starts its change;
    // moving off it ends the change: validated as Return would, or given
    // back (an inserted row left without a call goes) when the QSO cannot
    // stand, with the reason on the status line.
    int row() const { return m_row; }
    int col() const { return m_col; }
    void setCursor(int row, int col);
    void setCol(int col) { setCursor(m_row, col); }
    bool onEntryRow() const;
    // Asks the window to open the cell editor where the cursor is.
    void openEditor() { emit editorOpenRequested(); }

    bool RealTimeMode() const { return m_realTimeMode; }
    void setRealTimeMode(bool realTime);

    // Full recalculation shown in the score display; the cursor goes to the
    // call cell of the entry row.
    void CalculClick();
    // The running score brought up to date and shown, the cursor left where
    // it is.
    void updateScore();
    // A QSO was just logged: scored, the score shown, the cursor on the call
    // cell of the new entry row.
    void qsoLogged();
    // The log changed: rescored, the score shown and the working file saved,
    // as after a new QSO.
    void logChanged();

    // The logged QSO being corrected, if any.
    const QsoChange &change() const { return m_change; }
    // An inserted row: its change begins empty, and it goes again if the
    // cursor leaves it without a call.
    void beginInsertedRow(int row);
    // Return on a logged QSO: rechecked, saved and rescored when it can
    // stand (true); otherwise the reason is said, the cursor goes to the
    // cell to put right and the change stays open.
    bool validateChange();
    // Escape: the QSO as it was when the cursor came onto it. False when
    // nothing had changed.
    bool giveBackChange();
    // Ends the change as leaving the row would. Returns the row removed (an
    // inserted row left empty), or 0.
    int settleChange();
    // Member number, duplicate, points and first name of a QSO, as Space and
    // Return check them. Returns the list's number for its call.
    QString recheckRow(int row);
    // Brings the member number of `row` in line with the list's `number`.
    void reconcileMemberNumber(int row, const QString &number, bool beepWhenDiffering);
    // The UTC date and time of now, into the date and time cells of `row`.
    void stampNow(int row);
    // Empties call, member number, points, mark and first name: Alt+W, F11.
    void wipeQso(int row);
    QString utcTimeText() const;
    // A QSO of another computer went into (+1) or out of (-1) the log at
    // `row`: the cursor stays on the row it was on.
    void followRemoteRow(int row, int delta);

    const QString &scoreText() const { return m_scoreText; }

signals:
    void cursorChanged(int row, int col);
    void editorOpenRequested();
    void realTimeModeChanged(bool realTime);
    void scoreChanged(const QString &text);
    void repaintRequested();
    // A logged QSO was validated whole (corrected, or an inserted row that
    // became a QSO); the working file is saved right after.
    void qsoValidated(int row);
    // The QSO of `row` is about to be deleted.
    void qsoDeleting(int row);

private:
    struct Refusal {
        QString reason;
        int col;
    };
    // Why the QSO of `row` cannot be logged as it stands.
    std::optional<Refusal> refusalOf(int row) const;
    void refuse(const QString &reason);
    // The change can stand: rechecked, saved and rescored.
    void commitChange();
    void sayMemberMismatch(int row);
    // Once a change began, the entry row is the only row without one.
    void ensureChange();

    Parts m_parts;
    QsoChange &m_change;
    int m_row = 1;
    int m_col = 4;
    bool m_realTimeMode = true;
    QString m_scoreText;
};

inline const QString kStationCallMessage = QStringLiteral("CALL de la Station en Contest...!");
