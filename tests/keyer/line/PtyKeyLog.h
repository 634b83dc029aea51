#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// A pseudo-terminal standing for the keyer's serial port, with ptykey
// preloaded: the test opens its other end as a port, and reads back every
// DTR/RTS change the program made, timestamped on CLOCK_MONOTONIC.
class PtyKeyLog {
public:
    enum Line { Dtr, Rts };
    struct Change {
        std::int64_t atNs;
        bool dtr;
        bool rts;
    };
    // A line going high or low.
    struct Transition {
        std::int64_t atNs;
        bool high;
    };
    // How long a line stayed in one state.
    struct Interval {
        bool high;
        double ms;
    };

    // Both lines start low.
    PtyKeyLog();
    ~PtyKeyLog();
    PtyKeyLog(const PtyKeyLog &) = delete;
    PtyKeyLog &operator=(const PtyKeyLog &) = delete;

    // The port to open, "/dev/pts/N".
    QString portName() const { return m_portName; }
    // Both lines as the port sees them now; false when ptykey is not loaded.
    bool read(bool &dtr, bool &rts) const;
    bool bothLow() const;
    // The changes since this object was made, or since `fromNs`.
    std::vector<Change> changes(std::int64_t fromNs = 0) const;
    // The moves of `line` after `fromNs`, and the time between them.
    std::vector<Transition> transitions(Line line, std::int64_t fromNs = 0) const;
    std::vector<Interval> intervals(Line line, std::int64_t fromNs = 0) const;
    // How many times `line` rose after `fromNs`.
    int rises(Line line, std::int64_t fromNs = 0) const;

    static std::int64_t monotonicNs();

private:
    int m_master = -1;
    QString m_portName;
    QString m_logPath;
    std::int64_t m_logStart = 0;
};
