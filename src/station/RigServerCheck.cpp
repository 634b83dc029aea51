/*
 * Finds out whether the rig server's executable is present and launches the installer script
 * shipped in the program's folder. startInstaller() goes through installerPath(), so a missing
 * script is reported before any process is set up.
 */
#include "RigServerCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace RigServerCheck {

namespace {

QString shippedInstaller(const QString &programDir)
{
    return QDir(programDir).filePath(QStringLiteral("rigctld_setup/install-rigctld.sh"));
}

}

bool isInstalled(const QStringList &searchPaths)
{
    // With an empty list Qt searches the folders of PATH instead.
    return !QStandardPaths::findExecutable(kServerExecutable, searchPaths).isEmpty();
}

QString installerPath(const QString &programDir)
{
    const QString path = shippedInstaller(programDir);
    return QFileInfo(path).isFile() ? path : QString();
}

bool startInstaller(const QString &programDir, QString *error)
{
    const QString path = installerPath(programDir);
    if (path.isEmpty()) {
        // The path is empty here, so the expected location is built again for the message. `error`
        // may be null, and stays untouched on success.
        if (error)
            *error = QStringLiteral("Le programme d'installation de rigctld est introuvable : %1")
                         .arg(QDir::toNativeSeparators(shippedInstaller(programDir)));
        return false;
    }
    QProcess process;
    // An installer copied from an archive may have lost its execute bit; the
    // shell runs it all the same.
    if (QFileInfo(path).isExecutable()) {
        process.setProgram(path);
    } else {
        process.setProgram(QStringLiteral("/bin/sh"));
        process.setArguments({path});
    }
    process.setWorkingDirectory(QFileInfo(path).absolutePath());
    // True means the script was started, not that it has finished; being detached, it outlives the
    // local QProcess.
    if (!process.startDetached()) {
        if (error)
            *error = QStringLiteral("Le programme d'installation de rigctld n'a pas pu être lancé : %1")
                         .arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

}
