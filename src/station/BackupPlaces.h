#pragma once

#include <QList>
#include <QString>

#include <functional>

// Where the automatic backup copy of the working file may go: removable
// media and network folders the user mounted and can write, and the user's
// home. Never the system's root or its own mounts, where a copy would be
// written out of the operator's reach or sight.
namespace BackupPlaces {

struct Volume {
    QString rootPath;
    QString fileSystemType;
    QString device;
    bool readOnly = false;
};

struct Place {
    QString label;  // as the backup list shows it: folder, one space, kind
    QString folder; // where the copy is written
    bool operator==(const Place &) const = default;
};

// `writable` tells whether the user may write into a folder.
QList<Place> choose(const QList<Volume> &volumes, const QString &home,
                    const std::function<bool(const QString &)> &writable);

// The places of this computer now.
QList<Place> available();

// The kind of a mounted volume as the backup list names it; empty for a
// volume that cannot keep a backup (optical disc, memory).
QString DriveTypeName(const QString &fileSystemType, const QString &device);

inline const QString kHomeKind = QStringLiteral("Dossier personnel");

}
