#pragma once

#include "RigSettings.h"

#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

// The rigctld the program runs itself when the settings name a rig model.
// It is started as a child with an argument list (no shell), started again a
// few seconds after it ends on its own, and stopped with the program.
class RigctldProcess : public QObject {
    Q_OBJECT
public:
    explicit RigctldProcess(QObject *parent = nullptr);
    // Stops rigctld, giving it a moment to let go of the rig.
    ~RigctldProcess() override;

    // rigctld's command line for these settings.
    static QStringList arguments(const RigSettings &settings);

    // Runs rigctld for these settings; one already running with other
    // settings is stopped first. Settings without a rig model stop it.
    // Returns at once: rigctld listens a moment later, which the client
    // waits for by trying again.
    void start(const RigSettings &settings);
    void stop();

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

signals:
    // rigctld could not be run at all (not installed, not executable); it is
    // not tried again until the next start().
    void failedToStart(const QString &reason);

private:
    void launch();
    void onFinished();
    void onError(QProcess::ProcessError error);

    QProcess m_process;
    QTimer m_restartTimer;
    RigSettings m_settings;
    bool m_wanted = false;
    bool m_relaunch = false; // stopped for new settings
};
