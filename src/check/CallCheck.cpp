/*
 * Checks a partly typed call against the known calls read from files and against the calls already
 * in the log. The files are read on a worker thread, and the result is taken over in
 * readingFinished(), which ties the log's calls to the new index. Log signals either add one call
 * or mark the log's calls stale, and lookup() rebuilds them when they are stale or leave out the
 * wrong row.
 */
#include "CallCheck.h"

#include "KnownCallIndex.h"
#include "files/Trim.h"
#include "model/LogColumns.h"
#include "model/LogModel.h"

#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

CallCheck::CallCheck(const LogModel &log, QObject *parent) : QObject(parent), m_log(log)
{
    connect(&m_watcher, &QFutureWatcher<KnownCallReading>::finished, this, &CallCheck::readingFinished);
    trackLog();
}

CallCheck::~CallCheck()
{
    waitForReading();
}

void CallCheck::setSources(const KnownCallSources &sources)
{
    // One reading runs at a time. Requests made meanwhile keep just the newest sources, which
    // readingFinished() then passes back here.
    if (m_watcher.isRunning()) {
        m_sources = sources;
        m_readAgain = true;
        return;
    }
    // The same paths are read again if either file's stamp differs from the one kept with the last
    // reading.
    const bool unchanged = m_everRead && sources == m_sources
                           && FileStamp::of(sources.callListPath) == m_reading.callListStamp
                           && FileStamp::of(sources.memberListPath) == m_reading.memberListStamp;
    m_sources = sources;
    if (unchanged)
        return;
    m_readAgain = false;
    m_watcher.setFuture(QtConcurrent::run(readKnownCalls, sources));
}

void CallCheck::waitForReading()
{
    while (m_watcher.isRunning() || m_readAgain) {
        m_watcher.waitForFinished();
        // Called directly because the watcher's signal needs the event loop. If that signal still
        // arrives later, it finds the emptied future and returns early.
        readingFinished();
    }
}

void CallCheck::readingFinished()
{
    if (!m_watcher.future().isValid() || !m_watcher.future().isResultReadyAt(0))
        return;
    m_reading = m_watcher.future().result();
    m_watcher.setFuture(QFuture<KnownCallReading>());
    m_everRead = true;
    m_logCalls.bindTo(m_reading.index.get());
    if (m_readAgain) {
        m_readAgain = false;
        setSources(m_sources);
    }
    emit knownCallsChanged();
}

QString CallCheck::sourceNote() const
{
    if (!m_everRead)
        return {};
    switch (m_reading.callList) {
    case CallListState::Read:
        return {};
    case CallListState::Missing:
        return kCallListMissing;
    case CallListState::Unreadable:
        return kCallListUnreadable;
    }
    return {};
}

void CallCheck::trackLog()
{
    // A QSO logged adds its call; anything else that touches calls or bands
    // of the logged rows rebuilds the log's calls, soon, once.
    connect(&m_log, &LogModel::rowInserted, this, [this](int row) {
        // The last row is the one being entered. When row 8 is appended, row 7 has just been
        // logged: its call is added, and an exclusion of 7 moves to 8, so the next lookup needs no
        // rebuild.
        if (m_logStale || row != m_log.lastRow()) {
            logChanged();
            return;
        }
        m_logCalls.add(trimBlanks(m_log.cells(ColCall, row - 1)), m_log.cells(ColBand, row - 1), row - 1);
        if (m_excludedRow == row - 1)
            m_excludedRow = row;
    });
    connect(&m_log, &LogModel::rowRemoved, this, &CallCheck::logChanged);
    connect(&m_log, &LogModel::rowsReset, this, &CallCheck::logChanged);
    connect(&m_log, &LogModel::cellChanged, this, [this](int col, int row) {
        // The excluded row and the last row are not among the log's calls, so typing there makes
        // nothing stale.
        if ((col == ColCall || col == ColBand) && row != m_excludedRow && row < m_log.lastRow())
            logChanged();
    });
}

void CallCheck::logChanged()
{
    m_logStale = true;
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // Runs once control is back in the event loop, so a burst of changes costs one rebuild, or
    // none if lookup() has already done it.
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        if (m_logStale)
            rebuildLog(m_log.lastRow());
    });
}

void CallCheck::rebuildLog(int excludedRow)
{
    m_logCalls.clear();
    for (int row = 1; row < m_log.lastRow(); ++row) {
        if (row != excludedRow)
            m_logCalls.add(trimBlanks(m_log.cells(ColCall, row)), m_log.cells(ColBand, row), row);
    }
    m_excludedRow = excludedRow;
    m_logStale = false;
}

CallCheckResult CallCheck::lookup(int row, int maxListed)
{
    // The row being checked is left out so that it cannot match itself. Going from row 8 back to
    // row 3 therefore rebuilds without row 3.
    if (m_logStale || row != m_excludedRow)
        rebuildLog(row);
    return checkPartialCall(m_reading.index.get(), m_logCalls, m_log.cells(ColCall, row), m_log.cells(ColBand, row),
                            maxListed);
}
