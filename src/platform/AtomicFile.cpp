/*
 * Saves bytes through POSIX calls and turns the errno of a failed step into a French reason. The
 * temporary file lies in the target's own folder, since a rename cannot cross file systems, and it
 * is unlinked when a later step fails. Both functions rely on the same name pattern, so a change
 * to the mark or to the letter count affects what the cleanup recognises.
 */
#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file is the target's name, this mark and as many random
// letters or digits from mkstemp.
const char kTemporaryMark[] = ".tmp-";
// mkstemp requires its template to end in at least six X.
constexpr int kRandomLetters = 6;

QString reasonOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("le disque est plein");
    case EFBIG:
        return QStringLiteral("le fichier est trop grand pour ce support");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("le dossier n'existe pas");
    case EROFS:
        return QStringLiteral("le support est en lecture seule");
    case EIO:
        return QStringLiteral("erreur d'entrée/sortie du support");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

bool writeAll(int fd, const char *data, size_t size)
{
    // One call may take only part of the data: if 60 of 100 bytes go out, the next pass offers the
    // remaining 40.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A return of zero sets no errno, so one is supplied for reasonOf.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

}

namespace AtomicFile {

std::optional<QString> write(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + kTemporaryMark + QByteArray(kRandomLetters, 'X');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return reasonOf(errno);

    // mkstemp makes the file private; the log is an ordinary document.
    const bool written = ::fchmod(fd, 0644) == 0
                         && writeAll(fd, bytes.constData(), size_t(bytes.size())) && ::fsync(fd) == 0;
    // close may overwrite errno, so the error of an earlier step is kept first.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const int error = written ? errno : writeError;
        ::unlink(temporary.constData());
        return reasonOf(error);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return reasonOf(error);
    }
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // By now the target holds the new bytes, so a folder that cannot be opened or synced is not
    // reported as a failure.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return std::nullopt;
}

void removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QLatin1String(kTemporaryMark);
    // For "log.ZVK" this is 7 + 5 + 6 = 18 characters; a longer or shorter name is left alone.
    const qsizetype length = prefix.size() + kRandomLetters;
    QDir folder = target.absoluteDir();
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.size() == length && name.startsWith(prefix))
            folder.remove(name);
    }
}

}
