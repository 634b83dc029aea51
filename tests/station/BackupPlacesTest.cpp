/*
 * Checks which folders are offered for backups and how they are labelled. The first test feeds
 * choose an invented volume list and a writability callback, so its result does not depend on the
 * machine; the second asks available about the real computer.
 */
#include "station/BackupPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

using BackupPlaces::Place;
using BackupPlaces::Volume;

namespace BackupPlaces {

// GoogleTest finds this by argument-dependent lookup, so it must live in the namespace of Place; a
// failed comparison then prints label and folder.
void PrintTo(const Place &place, std::ostream *out)
{
    *out << place.label.toStdString() << " -> " << place.folder.toStdString();
}

}

TEST(BackupPlaces, OffersTheUsersMediaAndHomeButNeverTheSystemsMounts)
{
    // Near misses matter here: /mediatheque merely starts like /media, and /mnt is only the parent
    // of offered mounts, so neither is expected back. The two entries whose flag is true are
    // dropped too, even the ext4 one.
    const QList<Volume> volumes = {
        {"/", "ext4", "/dev/vda", false},
        {"/boot/efi", "vfat", "/dev/vda1", false},
        {"/dev/shm", "tmpfs", "tmpfs", false},
        {"/media/jean/CLE", "vfat", "/dev/sdb1", false},
        {"/run/media/jean/SD", "exfat", "/dev/mmcblk0p1", false},
        {"/mnt/club", "nfs4", "serveur:/partage", false},
        {"/mnt/donnees", "ext4", "/dev/nvme1n1p1", false},
        {"/mnt/sandboxing/outils", "tmpfs", "outils", false},
        {"/media/jean/DVD", "iso9660", "/dev/sr0", true},
        {"/media/jean/LECTURE", "ext4", "/dev/sdc1", true},
        {"/media/jean/VERROU", "vfat", "/dev/sdd1", false},
        {"/mediatheque", "ext4", "/dev/sde1", false},
        {"/mnt", "ext4", "/dev/sdf1", false},
    };
    const QSet<QString> locked = {"/media/jean/VERROU", "/home/verrou"};
    const auto writable = [&locked](const QString &folder) { return !locked.contains(folder); };

    // Order counts when lists are compared: volumes keep their input order and the home comes
    // last. nfs4 gives "Lecteur distant", ext4 under /mnt gives "Disque dur".
    EXPECT_EQ(BackupPlaces::choose(volumes, "/home/jean", writable),
              (QList<Place>{{"/media/jean/CLE Disque Amovible", "/media/jean/CLE"},
                            {"/run/media/jean/SD Disque Amovible", "/run/media/jean/SD"},
                            {"/mnt/club Lecteur distant", "/mnt/club"},
                            {"/mnt/donnees Disque dur", "/mnt/donnees"},
                            {"/home/jean Dossier personnel", "/home/jean"}}));
    // A home that is the root, or that the user cannot write, is not offered.
    EXPECT_TRUE(BackupPlaces::choose({}, "/", writable).isEmpty());
    EXPECT_TRUE(BackupPlaces::choose({}, "/home/verrou", writable).isEmpty());
}

TEST(BackupPlaces, ThisComputerOffersItsHomeAndNotItsRoot)
{
    const QList<Place> places = BackupPlaces::available();
    QStringList folders;
    for (const Place &place : places)
        folders << place.folder;
    EXPECT_FALSE(folders.contains("/"));
    // An account may have a home it cannot write, so this expectation depends on the machine.
    if (QFileInfo(QDir::homePath()).isWritable()) {
        EXPECT_TRUE(folders.contains(QDir::homePath()));
    }
}
