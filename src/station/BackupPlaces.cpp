/*
 * Builds the list of folders offered for the backup copy. available() reads the mounted volumes
 * through Qt and hands them to choose() with the home folder and a write test; choose() filters
 * and labels them, so it works on any list it is given. Volumes keep their incoming order and home
 * comes last.
 */
#include "BackupPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

namespace BackupPlaces {

namespace {

// The folders under which the desktop and the operator mount removable media
// and network shares.
bool isUserMount(const QString &rootPath)
{
    static const QStringList parents = {QStringLiteral("/media"), QStringLiteral("/run/media"),
                                        QStringLiteral("/mnt")};
    for (const QString &parent : parents) {
        // The added slash demands a folder below the parent: "/media/usb" passes, while "/media"
        // itself and "/mediaserver" do not.
        if (rootPath.startsWith(parent + u'/'))
            return true;
    }
    return false;
}

}

QString DriveTypeName(const QString &fileSystemType, const QString &device)
{
    static const QStringList network = {QStringLiteral("nfs"),   QStringLiteral("nfs4"), QStringLiteral("cifs"),
                                        QStringLiteral("smb3"),  QStringLiteral("smbfs"), QStringLiteral("sshfs"),
                                        QStringLiteral("fuse.sshfs")};
    // A copy on a memory file system is gone at the next power cut.
    static const QStringList unusable = {QStringLiteral("iso9660"), QStringLiteral("udf"), QStringLiteral("tmpfs"),
                                         QStringLiteral("ramfs"), QStringLiteral("squashfs")};
    if (unusable.contains(fileSystemType))
        return {};
    if (network.contains(fileSystemType))
        return QStringLiteral("Lecteur distant");
    // An SD card partition such as /dev/mmcblk0p1 matches here; a device such as /dev/nvme0n1p1
    // falls through to the last kind.
    if (device.startsWith(QLatin1String("/dev/sd")) || device.contains(QLatin1String("mmcblk")))
        return QStringLiteral("Disque Amovible");
    return QStringLiteral("Disque dur");
}

QList<Place> choose(const QList<Volume> &volumes, const QString &home,
                    const std::function<bool(const QString &)> &writable)
{
    QList<Place> places;
    for (const Volume &volume : volumes) {
        // The write test comes last, so it is asked only about writable mounts under the user's
        // folders.
        if (volume.readOnly || !isUserMount(volume.rootPath) || !writable(volume.rootPath))
            continue;
        const QString kind = DriveTypeName(volume.fileSystemType, volume.device);
        if (!kind.isEmpty())
            places.append({volume.rootPath + u' ' + kind, volume.rootPath});
    }
    // QDir::homePath() falls back to the root folder when no home is known, hence the comparison
    // with the root.
    if (!home.isEmpty() && home != QDir::rootPath() && writable(home))
        places.append({home + u' ' + kHomeKind, home});
    return places;
}

QList<Place> available()
{
    QList<Volume> volumes;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            volumes.append({volume.rootPath(), QString::fromLatin1(volume.fileSystemType()),
                            QString::fromLatin1(volume.device()), volume.isReadOnly()});
    }
    return choose(volumes, QDir::homePath(), [](const QString &folder) { return QFileInfo(folder).isWritable(); });
}

}
