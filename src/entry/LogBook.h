#pragma once

#include <QObject>
#include <QString>

class LogModel;
class WorkFile;
struct Bands;
struct WorkFileInfo;

// The log as the log window runs it: a fresh grid, the entry row appended
// under each logged QSO (and the log saved at once), and the caption with
// its QSO counter.
class LogBook : public QObject {
    Q_OBJECT
public:
    LogBook(LogModel &log, const Bands &bands, WorkFile &workFile, const WorkFileInfo &info,
            QString programVersion, QObject *parent = nullptr);

    // Empties the grid to its header and a first entry row on the current band.
    void ResetLogGrid();
    // Appends a new entry row when the last row holds a call and a member
    // number, then saves the working file. False when nothing was appended.
    bool Ajouter1Click();
    // The last row holds a call and a member number: a QSO to log.
    bool entryRowComplete() const;
    void UpdateTitle();

    // The caption's count: the QSOs logged, whatever was inserted, deleted
    // or loaded (the entry row being typed is none of them).
    int QsoCount() const;
    const QString &title() const { return m_title; }

signals:
    void titleChanged(const QString &title);
    // The QSO of `row` was just logged from the entry row; the working file
    // is saved right after.
    void qsoAppended(int row);

private:
    void fillNewRow(int row);

    LogModel &m_log;
    const Bands &m_bands;
    WorkFile &m_workFile;
    const WorkFileInfo &m_info;
    QString m_programVersion;
    QString m_title;
};
