#include "LogCommands.h"

#include "LogBook.h"
#include "LogColumns.h"
#include "LogModel.h"
#include "LogSession.h"
#include "files/WorkFile.h"
#include "files/WorkFileInfo.h"
#include "platform/UserDialogs.h"
#include "station/ProgramFolders.h"

#include <QFileInfo>

void LogCommands::SupprimerClick(int selectionBottom)
{
    if (m_session.onEntryRow())
        return;
    if (!m_session.dialogs().askOkCancel(QStringLiteral("Voulez-vous réellement supprimer ce QSO ?")))
        return;
    const int remembered = m_session.row();
    LogModel &log = m_session.log();
    const int removed = qBound(1, selectionBottom, log.lastRow());
    if (removed < log.lastRow() && log.rowCount() >= 3) {
        log.removeRow(removed);
    } else {
        // The entry row itself was in the selection: it is emptied.
        for (int col = 0; col < kLogColumnCount; ++col)
            log.setCell(col, log.lastRow(), QString());
        if (log.rowCount() >= 3)
            log.setRowCount(log.rowCount() - 1);
    }
    m_session.parts().book.qsoRemoved();
    m_session.setCol(ColCall);
    m_session.CalculClick();
    renumber();
    m_session.setCursor(remembered, ColCall);
}

void LogCommands::InsererClick()
{
    LogModel &log = m_session.log();
    const int row = m_session.row();
    log.insertRow(row);
    log.setCell(ColBand, row, row == 1 ? QStringLiteral("80") : log.cells(ColBand, row - 1));
    log.setCell(ColRstReceived, row, kDefaultRst);
    log.setCell(ColRstSent, row, kDefaultRst);
    renumber();
    m_session.parts().book.UpdateTitle();
    m_session.setCol(ColCall);
}

void LogCommands::renumber()
{
    LogModel &log = m_session.log();
    for (int row = 1; row < log.rowCount(); ++row)
        log.setCell(ColNr, row, QString::number(row));
}

bool LogCommands::Enregistrer1Click()
{
    LogSession::Parts &parts = m_session.parts();
    return parts.workFile.SaveWorkFile(parts.info.WorkFileName);
}

void LogCommands::Ouvrir1Click()
{
    LogSession::Parts &parts = m_session.parts();
    const QString path = m_session.dialogs().chooseExistingFile(
        QStringLiteral("Ouvrir"), QStringLiteral("Contest ZVK (*.ZVK)"), parts.folders.ContestFilesDir);
    if (path.isEmpty() || !parts.workFile.LoadWorkFile(path))
        return;
    // The opened file becomes the working file, so the next QSO is saved
    // into it and not over the log that was open before.
    parts.workFile.useAsWorkingFile(path);
    parts.folders.ContestFilesDir = QFileInfo(path).absolutePath();
    parts.book.UpdateTitle();
    // The score shown is the opened log's; the cursor goes to its entry row.
    m_session.CalculClick();
}
