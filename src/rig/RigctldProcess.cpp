/*
 * Keeps at most one child rigctld in line with the latest settings, without waiting on it except
 * in the destructor. m_wanted says that a run should exist, m_relaunch that the current one is
 * being ended to make room for new settings. start() and stop() set these flags and ask a running
 * process to end; once it has, onFinished() reads them to launch at once, launch after a delay or
 * leave it ended.
 */
#include "RigctldProcess.h"

RigctldProcess::RigctldProcess(QObject *parent) : QObject(parent)
{
    m_restartTimer.setSingleShot(true);
    connect(&m_restartTimer, &QTimer::timeout, this, &RigctldProcess::launch);
    connect(&m_process, &QProcess::finished, this, &RigctldProcess::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &RigctldProcess::onError);
    // rigctld's chatter would only fill a pipe nobody reads.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
}

RigctldProcess::~RigctldProcess()
{
    m_wanted = false;
    m_restartTimer.stop();
    // waitForFinished() emits signals while it waits, so they are cut off first and no slot runs
    // during destruction.
    m_process.disconnect(this);
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Only at the end of the program: a terminated rigctld closes the rig's
    // port properly, which a killed one may not.
    m_process.terminate();
    if (!m_process.waitForFinished(1000)) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

// An empty device or a speed of 0 leaves its option out: model 2 with neither gives "-m 2 -T
// localhost -t 4532" for that host and port.
QStringList RigctldProcess::arguments(const RigSettings &settings)
{
    QStringList arguments{QStringLiteral("-m"), QString::number(settings.rigModel)};
    if (!settings.serialDevice.isEmpty())
        arguments << QStringLiteral("-r") << settings.serialDevice;
    if (settings.serialSpeed > 0)
        arguments << QStringLiteral("-s") << QString::number(settings.serialSpeed);
    arguments << QStringLiteral("-T") << settings.host << QStringLiteral("-t") << QString::number(settings.port);
    return arguments;
}

void RigctldProcess::start(const RigSettings &settings)
{
    if (!settings.startsRigctld()) {
        stop();
        return;
    }
    const bool sameRun = m_wanted && settings.rigctldProgram == m_settings.rigctldProgram
                         && arguments(settings) == arguments(m_settings);
    // Stored even when the run goes on, so a changed reconnectIntervalMs counts from the next
    // restart without ending rigctld.
    m_settings = settings;
    m_wanted = true;
    if (sameRun && (isRunning() || m_restartTimer.isActive()))
        return;
    m_restartTimer.stop();
    if (isRunning()) {
        m_relaunch = true; // onFinished starts the new run
        m_process.terminate();
    } else {
        launch();
    }
}

void RigctldProcess::stop()
{
    m_wanted = false;
    m_relaunch = false;
    m_restartTimer.stop();
    if (isRunning())
        m_process.terminate();
}

void RigctldProcess::launch()
{
    if (!m_wanted || isRunning())
        return;
    m_process.start(m_settings.rigctldProgram, arguments(m_settings));
}

void RigctldProcess::onFinished()
{
    if (m_relaunch) {
        m_relaunch = false;
        launch();
    } else if (m_wanted) {
        // It ended on its own (a rig unplugged makes some backends give
        // up): run it again, unhurried.
        m_restartTimer.start(m_settings.reconnectIntervalMs);
    }
}

void RigctldProcess::onError(QProcess::ProcessError error)
{
    // A crash also comes through finished(), which arms the restart timer; a failed start emits no
    // finished(), so nothing retries it.
    if (error != QProcess::FailedToStart)
        return;
    m_wanted = false;
    emit failedToStart(QStringLiteral("rigctld n'a pas pu être lancé (%1) : %2")
                           .arg(m_settings.rigctldProgram, m_process.errorString()));
}
