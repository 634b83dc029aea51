/*
 * Reads back what a program does to DTR and RTS on a pseudo-terminal. The present state is asked
 * of the master end by ioctl; the past is parsed afresh from the PTYKEY_LOG file at each query.
 * Log lines become changes of both lines, then edges of one line, which intervals and rises build
 * on.
 */
#include "PtyKeyLog.h"

#include <QFile>

#include <cstdlib>
#include <ctime>

#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

PtyKeyLog::PtyKeyLog()
{
    int slave = -1;
    char name[128] = {};
    if (openpty(&m_master, &slave, name, nullptr, nullptr) == 0) {
        ::close(slave); // the port is opened again by name; the master keeps it alive
        m_portName = QString::fromLocal8Bit(name);
        // Both lines low to begin with, so that whatever raises them shows.
        const int both = TIOCM_DTR | TIOCM_RTS;
        ioctl(m_master, TIOCMBIC, &both);
    }
    m_logPath = QString::fromLocal8Bit(std::getenv("PTYKEY_LOG"));
    // Reading starts past whatever the log already holds, such as an earlier object's lines; a log
    // not yet created has size 0.
    m_logStart = QFile(m_logPath).size();
}

PtyKeyLog::~PtyKeyLog()
{
    if (m_master >= 0)
        ::close(m_master);
}

bool PtyKeyLog::read(bool &dtr, bool &rts) const
{
    int lines = 0;
    if (m_master < 0 || ioctl(m_master, TIOCMGET, &lines) != 0)
        return false;
    dtr = lines & TIOCM_DTR;
    rts = lines & TIOCM_RTS;
    return true;
}

bool PtyKeyLog::bothLow() const
{
    // Lines that cannot be read give false too, so a failed ioctl does not pass for a quiet port.
    bool dtr = true;
    bool rts = true;
    return read(dtr, rts) && !dtr && !rts;
}

std::int64_t PtyKeyLog::monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::vector<PtyKeyLog::Change> PtyKeyLog::changes(std::int64_t fromNs) const
{
    std::vector<Change> result;
    QFile file(m_logPath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(m_logStart))
        return result;
    // "SECONDS.NANOSECONDS DTR RTS"
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        if (fields.size() != 3)
            continue;
        const QList<QByteArray> time = fields[0].split('.');
        if (time.size() != 2)
            continue;
        // The fraction is a count of nanoseconds: "12.000000500" gives 12000000500.
        const std::int64_t atNs = time[0].toLongLong() * 1'000'000'000 + time[1].toLongLong();
        if (atNs >= fromNs)
            result.push_back({atNs, fields[1] == "1", fields[2] == "1"});
    }
    return result;
}

std::vector<PtyKeyLog::Transition> PtyKeyLog::transitions(Line line, std::int64_t fromNs) const
{
    std::vector<Transition> result;
    bool state = false; // both lines start low
    // Walks from the first change, not from fromNs, to know the state by then: with DTR already
    // high, a later change of RTS alone would otherwise look like a rise of DTR.
    for (const Change &change : changes()) {
        const bool now = line == Dtr ? change.dtr : change.rts;
        if (state != now && change.atNs >= fromNs)
            result.push_back({change.atNs, now});
        state = now;
    }
    return result;
}

std::vector<PtyKeyLog::Interval> PtyKeyLog::intervals(Line line, std::int64_t fromNs) const
{
    const std::vector<Transition> edges = transitions(line, fromNs);
    std::vector<Interval> result;
    // An interval has the state of its opening edge; 8 edges give 7 intervals, and the time after
    // the last is left out.
    for (std::size_t i = 1; i < edges.size(); ++i)
        result.push_back({edges[i - 1].high, double(edges[i].atNs - edges[i - 1].atNs) / 1e6});
    return result;
}

int PtyKeyLog::rises(Line line, std::int64_t fromNs) const
{
    int count = 0;
    for (const Transition &edge : transitions(line, fromNs))
        count += edge.high ? 1 : 0;
    return count;
}
