/*
 * Reads the Cabrillo logs of a folder in name order and splits them into accepted logs and refused
 * files, each refusal carrying a reason in French. A file goes through the name, count and size
 * checks, then opening, reading and parsing, and the first failure ends its handling. Names that
 * do not look like logs are skipped without a refusal. Parsed logs are then compared by station
 * call, so at most one log per call is kept.
 */
#include "LogFolder.h"

#include "CabrilloReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace {

const QString kUnreadable = QStringLiteral("fichier illisible (%1)");
const QString kTooBig = QStringLiteral("fichier trop gros (%1 octets, au plus %2)");
const QString kTooManyFiles = QStringLiteral("trop de fichiers dans le dossier (au plus %1 sont lus)");
const QString kReplaced = QStringLiteral("autre journal de %1 : %2, plus récent, est contrôlé");

bool isLogName(const QString &name)
{
    static const QStringList suffixes = {QStringLiteral(".cbr"), QStringLiteral(".log"), QStringLiteral(".txt")};
    for (const QString &suffix : suffixes) {
        if (name.endsWith(suffix, Qt::CaseInsensitive))
            return !isCheckOutput(name);
    }
    return false;
}

}

// Both ends are compared with case, matching the upper-case prefix and lower-case suffix that
// participantFileName() produces.
bool isCheckOutput(const QString &fileName)
{
    return fileName.startsWith(QLatin1String("UBN_")) && fileName.endsWith(QLatin1String(".txt"));
}

LogFolder LogFolder::read(const QString &folder)
{
    LogFolder result;
    QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    QHash<QString, int> logOfCall;
    // Runs parallel to result.logs: modifiedAt[i] is the file time of result.logs[i], so both must
    // grow and be replaced together.
    std::vector<QDateTime> modifiedAt;
    int taken = 0;
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (!isLogName(name))
            continue;
        // Files refused later still use up a place, and the loop goes on past the limit so that
        // each extra file gets its own refusal.
        if (++taken > kMaxLogFiles) {
            result.refused.push_back({name, kTooManyFiles.arg(kMaxLogFiles)});
            continue;
        }
        if (entry.size() > kMaxLogBytes) {
            result.refused.push_back({name, kTooBig.arg(entry.size()).arg(kMaxLogBytes)});
            continue;
        }
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            result.refused.push_back({name, kUnreadable.arg(file.errorString())});
            continue;
        }
        // The size may have changed since the listing: read no more than
        // the limit and one byte.
        const QByteArray bytes = file.read(kMaxLogBytes + 1);
        if (file.error() != QFileDevice::NoError) {
            result.refused.push_back({name, kUnreadable.arg(file.errorString())});
            continue;
        }
        std::variant<CabrilloLog, QString> read = readCabrillo(bytes, name);
        if (auto *reason = std::get_if<QString>(&read)) {
            result.refused.push_back({name, *reason});
            continue;
        }
        CabrilloLog &log = std::get<CabrilloLog>(read);
        const QDateTime modified = entry.lastModified();
        const auto known = logOfCall.constFind(log.stationCall);
        if (known == logOfCall.cend()) {
            logOfCall.insert(log.stationCall, int(result.logs.size()));
            modifiedAt.push_back(modified);
            result.logs.push_back(std::move(log));
            continue;
        }
        // A station that sent its log again: the newer file is the one it
        // wants checked.
        const int kept = *known;
        // On equal times the file already held stays, which is the first by name. The refusal is
        // written before the move because it needs the old file name and the call still in `log`.
        // The newer log takes the same index, so logOfCall stays valid.
        if (modified > modifiedAt[kept]) {
            result.refused.push_back({result.logs[kept].fileName, kReplaced.arg(log.stationCall, name)});
            modifiedAt[kept] = modified;
            result.logs[kept] = std::move(log);
        } else {
            result.refused.push_back({name, kReplaced.arg(log.stationCall, result.logs[kept].fileName)});
        }
    }
    return result;
}
