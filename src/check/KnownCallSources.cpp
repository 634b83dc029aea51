/*
 * Turns the two files into one reading: an index, the state of the call list and the file stamps.
 * A missing or unreadable call list does not stop it, since the index is then built from the
 * member calls alone.
 */
#include "KnownCallSources.h"

#include "KnownCallIndex.h"
#include "files/Trim.h"
#include "rules/MemberListIndex.h"

#include <QFile>

namespace {

std::optional<QStringList> readCallList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringList calls;
    for (const QByteArray &line : content.split('\n')) {
        const QString call = trimBlanks(QString::fromLatin1(line)).toUpper();
        // Only a `#` that leads the trimmed line makes it a comment.
        if (!call.isEmpty() && !call.startsWith(u'#'))
            calls.append(call);
    }
    return calls;
}

}

KnownCallReading readKnownCalls(const KnownCallSources &sources)
{
    KnownCallReading reading;
    // Stamps are taken before the contents are read, so a file changed meanwhile keeps the older
    // stamp and can still show as changed at the next comparison.
    reading.callListStamp = FileStamp::of(sources.callListPath);
    reading.memberListStamp = FileStamp::of(sources.memberListPath);

    QStringList calls;
    if (reading.callListStamp.exists) {
        if (auto read = readCallList(sources.callListPath)) {
            calls = std::move(*read);
            reading.callList = CallListState::Read;
        } else {
            reading.callList = CallListState::Unreadable;
        }
    }
    MemberListIndex members(sources.memberListPath);
    members.refresh();
    reading.index = std::make_shared<const KnownCallIndex>(std::move(calls), members.calls());
    return reading;
}
