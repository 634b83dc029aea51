#pragma once

#include <QString>
#include <QStringList>

// The program follows the transceiver through Hamlib's rig-control server,
// rigctld. At start we check that it is installed, and when it is not, the
// operator may run the installer shipped beside the program.
namespace RigServerCheck {

// The operator-facing texts are kept word for word as the program has always
// shown them, line ends and spacing included.
inline const QString kRigServerQuestion = QStringLiteral(
    "                         Utilisation du CAT System                   \n\r\n\r"
    "  Pour pouvoir bénéficier du dialogue entre votre TX et votre PC\n\r"
    "  vous devez installer le programme OmnirRig (de VE9ZQZ).       \n\r"
    "  L'instalation se fera automatiquement si vous cliquez sur \"Oui\"\n\r\n\r"
    "  Confirmez l'installation d'OmniRig sur votre machine ?");
inline const QString kRigServerInstalled = QStringLiteral(
    "L'installation d'OmniRig s'est bien déroulée\n\r"
    " Le programme va se fermer, relancez Kalmorinde_ZVK");

inline const QString kServerExecutable = QStringLiteral("rigctld");

// Whether an executable rigctld is found in `searchPaths`, or on the PATH
// when the list is empty.
bool isInstalled(const QStringList &searchPaths = {});

// The installer shipped in `programDir`, or an empty text when there is none.
QString installerPath(const QString &programDir);

// Starts the installer on its own, so it goes on after the program closes.
// False with the reason in French when it cannot be started.
bool startInstaller(const QString &programDir, QString *error);

}
