/*
 * Turns a filled entry row into a logged QSO and keeps the count shown in the window title. The
 * count includes the entry row: a load takes it anew from the rows, logging adds one and a removal
 * takes one off. Logging appends a row, fills in its defaults and only then saves.
 */
#include "LogBook.h"

#include "LogFormatSettings.h"
#include "LogModel.h"
#include "files/WorkFile.h"
#include "files/WorkFileInfo.h"
#include "rig/Bands.h"

LogBook::LogBook(LogModel &log, const Bands &bands, WorkFile &workFile, const WorkFileInfo &info,
                 QString programVersion, QObject *parent)
    : QObject(parent), m_log(log), m_bands(bands), m_workFile(workFile), m_info(info),
      m_programVersion(std::move(programVersion))
{
    // A loaded log is counted as it stands: its QSOs and the entry row, as
    // a log typed from scratch would count them.
    connect(&log, &LogModel::rowsReplaced, this, [this] {
        // The header is row 0, so three QSOs plus the entry row give 4; a log holding only the
        // header still counts 1.
        m_qsoCount = qMax(1, m_log.lastRow());
        UpdateTitle();
    });
}

void LogBook::UpdateTitle()
{
    m_title = mainWindowTitle(m_programVersion, m_info.WorkFileTitle, m_qsoCount);
    emit titleChanged(m_title);
}

void LogBook::qsoRemoved()
{
    m_qsoCount = qMax(1, m_qsoCount - 1);
    UpdateTitle();
}

void LogBook::ResetLogGrid()
{
    UpdateTitle();
    m_log.clearRows();
    fillNewRow(1);
}

bool LogBook::entryRowComplete() const
{
    const int last = m_log.lastRow();
    return !m_log.cells(ColCall, last).isEmpty() && !m_log.cells(ColMember, last).isEmpty();
}

bool LogBook::Ajouter1Click()
{
    // Without both a call and a member number nothing is appended, counted or saved.
    if (!entryRowComplete())
        return false;
    m_log.appendRow();
    ++m_qsoCount;
    UpdateTitle();
    fillNewRow(m_log.lastRow());
    m_workFile.saveAfterQso(m_info.WorkFileName);
    return true;
}

void LogBook::fillNewRow(int row)
{
    // The row index serves as the number, the first row below the header being 1.
    m_log.setCell(ColNr, row, QString::number(row));
    m_log.setCell(ColRstReceived, row, kDefaultRst);
    m_log.setCell(ColRstSent, row, kDefaultRst);
    m_log.setCell(ColBand, row, m_bands.currentName());
}
