#pragma once

#include "KnownCallSources.h"
#include "LogCallIndex.h"
#include "PartialCheck.h"

#include <QFutureWatcher>
#include <QObject>

#include <memory>

class KnownCallIndex;
class LogModel;

// The partial-call check as the log window runs it: the known calls read on
// another thread (at start, and again when their files change), the calls of
// the log kept up to date QSO by QSO, and the lookup of the call being typed.
class CallCheck : public QObject {
    Q_OBJECT
public:
    explicit CallCheck(const LogModel &log, QObject *parent = nullptr);
    ~CallCheck() override;

    // Reads the known calls again, in the background, when the paths or the
    // files changed since the last reading. Until it ends, the calls read
    // before (or the log alone) answer.
    void setSources(const KnownCallSources &sources);
    void refreshSources() { setSources(m_sources); }
    // Waits for a reading under way (tests, benchmarks, the end of the program).
    void waitForReading();

    // The lookup of the call cell of `row`, against the band cell of that row.
    // The row itself does not count as a call of the log.
    CallCheckResult lookup(int row, int maxListed);
    // Said once in the panel while the call list cannot be used.
    QString sourceNote() const;

signals:
    // New known calls: what is shown may change.
    void knownCallsChanged();

private:
    void readingFinished();
    void trackLog();
    void logChanged();
    void rebuildLog(int excludedRow);

    const LogModel &m_log;
    KnownCallSources m_sources;
    KnownCallReading m_reading;
    bool m_everRead = false;
    QFutureWatcher<KnownCallReading> m_watcher;
    bool m_readAgain = false;

    LogCallIndex m_logCalls;
    int m_excludedRow = -1;
    bool m_logStale = true;
    bool m_rebuildPending = false;
};
