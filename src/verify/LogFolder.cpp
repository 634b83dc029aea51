#include "LogFolder.h"

#include "CabrilloReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace {

const QString kUnreadable = QStringLiteral("fichier illisible (%1)");
const QString kTooBig = QStringLiteral("fichier trop gros (%1 octets, au plus %2)");
const QString kTooManyFiles = QStringLiteral("trop de fichiers dans le dossier (au plus %1 sont lus)");
const QString kSecondLog = QStringLiteral("deuxième journal de %1 (déjà lu dans %2)");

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

bool isCheckOutput(const QString &fileName)
{
    return fileName.startsWith(QLatin1String("UBN_")) && fileName.endsWith(QLatin1String(".txt"));
}

LogFolder LogFolder::read(const QString &folder)
{
    LogFolder result;
    QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    QHash<QString, QString> fileOfCall;
    int taken = 0;
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (!isLogName(name))
            continue;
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
        const auto known = fileOfCall.constFind(log.stationCall);
        if (known != fileOfCall.cend()) {
            result.refused.push_back({name, kSecondLog.arg(log.stationCall, *known)});
            continue;
        }
        fileOfCall.insert(log.stationCall, name);
        result.logs.push_back(std::move(log));
    }
    return result;
}
