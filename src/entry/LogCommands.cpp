#include "LogCommands.h"

#include "LogBook.h"
#include "LogSession.h"
#include "files/ProgramFolders.h"
#include "files/WorkFile.h"
#include "files/WorkFileInfo.h"
#include "model/LogColumns.h"
#include "model/LogModel.h"
#include "platform/UserDialogs.h"

#include <QFileInfo>

void LogCommands::SupprimerClick(int selectionBottom)
{
    if (m_session.onEntryRow())
        return;
    if (!m_session.dialogs().askOkCancel(QStringLiteral("Voulez-vous réellement supprimer ce QSO ?")))
        return;
    int remembered = m_session.row();
    LogModel &log = m_session.log();
    // The entry row in the selection is no QSO: the lowest QSO goes.
    int removed = qBound(1, selectionBottom, log.lastRow() - 1);
    // A QSO being corrected elsewhere than the row deleted is settled first
    // (an inserted row still empty goes by itself); the one deleted goes
    // with its change.
    const QsoChange &change = m_session.change();
    if (change.isOpen() && change.row() != removed) {
        const int settled = m_session.settleChange();
        removed -= settled && settled < removed ? 1 : 0;
        remembered -= settled && settled < remembered ? 1 : 0;
    }
    emit m_session.qsoDeleting(removed);
    log.removeRow(removed);
    log.renumberRows();
    m_session.parts().book.UpdateTitle();
    m_session.logChanged();
    m_session.setCursor(remembered, ColCall);
}

void LogCommands::InsererClick()
{
    LogModel &log = m_session.log();
    // An inserted row still empty is already the place for the QSO.
    if (m_session.change().inserted() && m_session.change().row() == m_session.row()
        && log.cells(ColCall, m_session.row()).isEmpty()) {
        m_session.setCol(ColCall);
        return;
    }
    const int settled = m_session.settleChange();
    const int row = m_session.row() - (settled && settled < m_session.row() ? 1 : 0);
    log.insertRow(row);
    log.setCell(ColBand, row, row == 1 ? QStringLiteral("80") : log.cells(ColBand, row - 1));
    log.setCell(ColRstReceived, row, kDefaultRst);
    log.setCell(ColRstSent, row, kDefaultRst);
    log.renumberRows();
    m_session.parts().book.UpdateTitle();
    m_session.beginInsertedRow(row);
    m_session.setCursor(row, ColCall);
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
