#pragma once

#include <QByteArray>

#include <cstdlib>
#include <ctime>

// Puts the process in another local time zone for one test, so that a local
// date or time taken for a UTC one shows. `posixZone` as in TZ, e.g.
// "XXX-14" for UTC+14.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *posixZone) : m_hadZone(qEnvironmentVariableIsSet("TZ")), m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", posixZone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_hadZone)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    bool m_hadZone;
    QByteArray m_saved;
};
