#include "LogEngine.h"

#include "files/ReferenceFileNames.h"
#include "platform/UserDialogs.h"

#include <QDir>

LogEngine::LogEngine(const ProgramFolders &programFolders, UserDialogs &dialogs, const Clock &clock,
                     const QString &programVersion)
    : folders(programFolders),
      members(QDir(folders.DatabaseDir).filePath(kMemberListFileName), dialogs),
      countries(CountryResolver::inConfigDir(folders.ConfigDir, dialogs)),
      scorer(log, countries, station, dialogs),
      calculator(log, scorer, countries, dialogs),
      workFile({log, change, station, info, bands, rig, dialogs}),
      book(log, bands, workFile, info, programVersion),
      m_noCw(keyer, dialogs),
      bandButtons(log, bands, m_rig),
      session({log, change, station, info, folders, bands, keyer, memories, dialogs, clock, members, scorer,
               calculator, book, workFile, m_cw, bandButtons}),
      entryKeys(session),
      functionKeys(session),
      entryModes(session),
      commands(session)
{
    // A loaded log may be shorter than the one before: the cursor goes to
    // its entry row at once, before anything reads the current row.
    QObject::connect(&workFile, &WorkFile::logLoaded, &session,
                     [this] { session.setCursor(log.lastRow(), ColCall); });
    functionKeys.setKeysTakenFirst([this](int key, Qt::KeyboardModifiers modifiers) {
        return enterSends.GrilleKeyDown(key, modifiers);
    });

    // Each QSO validated or deleted here goes to the station's shared log;
    // each one of the other computers comes into this log as if typed here.
    SharedLog &shared = network.sharedLog();
    QObject::connect(&book, &LogBook::qsoAppended, &shared, &SharedLog::qsoValidated);
    QObject::connect(&session, &LogSession::qsoValidated, &shared, &SharedLog::qsoValidated);
    QObject::connect(&session, &LogSession::qsoDeleting, &shared, &SharedLog::qsoDeleting);
    QObject::connect(&shared, &SharedLog::rowShifted, &session, &LogSession::followRemoteRow);
    QObject::connect(&shared, &SharedLog::logChangedRemotely, &session, [this] {
        book.UpdateTitle();
        session.logChanged();
    });
    QObject::connect(&network, &StationNetwork::notice, &session,
                     [&dialogs](const QString &text) { dialogs.setStatusLine(text); });
    QObject::connect(&workFile, &WorkFile::workingFileChosen, &network, &StationNetwork::rejoin);
    QObject::connect(&session, &LogSession::scoreChanged, &network,
                     [this] { network.report(bands.rowBandName()); });
}
