/*
 * Loads the member list into two maps that read the same lines differently: one splits on a comma
 * when the line has one, the other on semicolons only. A reload happens only when the file's stamp
 * differs, and it clears both maps first, so pointers returned earlier are no longer valid after
 * it.
 */
#include "MemberListIndex.h"

#include "files/TextFile.h"
#include "files/Trim.h"

namespace {

// A field counts only when a separator follows it: "F6QQQ;1234;Jean" has no
// first name, "F6QQQ;1234" no number.
QString field(const QStringList &parts, int index)
{
    return index < parts.size() - 1 ? parts.at(index) : QString();
}

}

MemberListIndex::MemberListIndex(QString path) : m_path(std::move(path)) {}

void MemberListIndex::refresh()
{
    const FileStamp stamp = FileStamp::of(m_path);
    if (stamp == m_stamp)
        return;
    m_stamp = stamp;
    load();
}

void MemberListIndex::load()
{
    m_numbers.clear();
    m_lines.clear();
    m_unreadable = false;
    // A missing file is an empty list, not an unreadable one.
    if (!m_stamp.exists)
        return;
    const auto lines = readCp1252Lines(m_path);
    if (!lines) {
        m_unreadable = true;
        return;
    }
    for (const QString &line : *lines) {
        const QChar separator = line.contains(u',') ? u',' : u';';
        const QStringList parts = line.split(separator);
        const QString call = trimBlanks(field(parts, 0));
        // The key is trimmed but the number is not: "F6QQQ; 1234;Jean;" gives " 123", because the
        // leading blank counts among the four characters.
        m_numbers.try_emplace(call, NumberEntry{call, field(parts, 1).left(4), field(parts, 2).left(30)});

        const QStringList semicolonParts =
            separator == u';' ? parts : line.split(u';');
        const QString semicolonCall = trimBlanks(field(semicolonParts, 0));
        // A line without any semicolon has an empty call here, so all such lines share the empty
        // key and only the first is kept.
        m_lines.try_emplace(semicolonCall, MemberLine{field(semicolonParts, 0).left(15),
                                                      field(semicolonParts, 1).left(4),
                                                      field(semicolonParts, 2).left(40)});
    }
}

const MemberListIndex::NumberEntry *MemberListIndex::numberOf(const QString &trimmedCall) const
{
    const auto it = m_numbers.find(trimmedCall);
    return it == m_numbers.end() ? nullptr : &it->second;
}

const MemberListIndex::MemberLine *MemberListIndex::lineOf(const QString &trimmedCall) const
{
    const auto it = m_lines.find(trimmedCall);
    return it == m_lines.end() ? nullptr : &it->second;
}

QStringList MemberListIndex::calls() const
{
    QStringList calls;
    calls.reserve(qsizetype(m_numbers.size()));
    for (const auto &[call, entry] : m_numbers) {
        // The empty key comes from lines whose call field is blank or has no separator after it.
        if (!call.isEmpty())
            calls.append(call);
    }
    return calls;
}
