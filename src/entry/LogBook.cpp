/*
 * Keeps the log's last row as the entry row, with the logged QSOs in the rows above it. Logging a
 * QSO appends a row, refreshes the caption, fills the new row, announces the QSO and saves, in
 * that order. The caption is also rebuilt when the log's rows are replaced.
 */
#include "LogBook.h"

#include "files/WorkFile.h"
#include "files/WorkFileInfo.h"
#include "model/Bands.h"
#include "model/LogFormatSettings.h"
#include "model/LogModel.h"

LogBook::LogBook(LogModel &log, const Bands &bands, WorkFile &workFile, const WorkFileInfo &info,
                 QString programVersion, QObject *parent)
    : QObject(parent), m_log(log), m_bands(bands), m_workFile(workFile), m_info(info),
      m_programVersion(std::move(programVersion))
{
    // A loaded log is counted as it stands.
    connect(&log, &LogModel::rowsReplaced, this, &LogBook::UpdateTitle);
}

int LogBook::QsoCount() const
{
    // Rows count from 1 and the last is the entry row: a last row of 5 means 4 QSOs.
    return m_log.lastRow() - 1;
}

void LogBook::UpdateTitle()
{
    m_title = mainWindowTitle(m_programVersion, m_info.WorkFileTitle, QsoCount());
    emit titleChanged(m_title);
}

void LogBook::ResetLogGrid()
{
    m_log.clearRows();
    fillNewRow(1);
    UpdateTitle();
}

bool LogBook::entryRowComplete() const
{
    const int last = m_log.lastRow();
    return !m_log.cells(ColCall, last).isEmpty() && !m_log.cells(ColMember, last).isEmpty();
}

bool LogBook::Ajouter1Click()
{
    if (!entryRowComplete())
        return false;
    m_log.appendRow();
    UpdateTitle();
    fillNewRow(m_log.lastRow());
    // The appended row is now the last, so the QSO just logged is the one before it.
    emit qsoAppended(m_log.lastRow() - 1);
    m_workFile.saveAfterQso(m_info.WorkFileName);
    return true;
}

void LogBook::fillNewRow(int row)
{
    m_log.setCell(ColNr, row, QString::number(row));
    m_log.setCell(ColRstReceived, row, kDefaultRst);
    m_log.setCell(ColRstSent, row, kDefaultRst);
    m_log.setCell(ColBand, row, m_bands.rowBandName());
}
