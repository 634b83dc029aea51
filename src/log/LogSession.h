#pragma once

#include <QObject>
#include <QString>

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
    UserDialogs &dialogs() { return m_parts.dialogs; }

    // The grid's current cell.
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
    // Brings the member number of `row` in line with the list's `number`.
    void reconcileMemberNumber(int row, const QString &number, bool beepWhenDiffering);
    // The UTC date and time of now, into the date and time cells of `row`.
    void stampNow(int row);
    // Empties call, member number, points, mark and first name: Alt+W, F11.
    void wipeQso(int row);
    QString utcTimeText() const;

    const QString &scoreText() const { return m_scoreText; }

signals:
    void cursorChanged(int row, int col);
    void editorOpenRequested();
    void realTimeModeChanged(bool realTime);
    void scoreChanged(const QString &text);
    void repaintRequested();

private:
    Parts m_parts;
    int m_row = 1;
    int m_col = 4;
    bool m_realTimeMode = true;
    QString m_scoreText;
};

inline const QString kStationCallMessage = QStringLiteral("CALL de la Station en Contest...!");
