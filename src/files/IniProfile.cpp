/*
 * Looks keys up in, and edits, a list of the file's raw lines rather than a parsed table, so
 * comments, blank lines and unknown text survive a write. Reads and writes both start with
 * refresh(), which reloads the lines when the file's stamp has changed. A write edits a copy of
 * the lines and hands it to store(), which replaces the cached ones only once the file is written.
 * The typed readers and writers all go through find() and writeString().
 */
#include "IniProfile.h"

#include "Cp1252.h"
#include "TextFile.h"
#include "platform/AtomicFile.h"

#include <utility>

namespace {

// The name of a "[section]" line; a missing "]" takes the rest of the line,
// as Windows does.
std::optional<QString> sectionName(const QString &line)
{
    const QString text = line.trimmed();
    if (!text.startsWith(u'['))
        return std::nullopt;
    // For "[Radio]" the bracket is at 6, so mid(1, 5) gives "Radio"; a length of -1 takes all that
    // follows the "[".
    const qsizetype close = text.indexOf(u']');
    return text.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

struct KeyLine {
    QString key;
    QString value;
};

// A "key=value" line. Blank lines, ";" comments and lines without "=" are no
// key and are only carried through.
std::optional<KeyLine> keyLine(const QString &line)
{
    const QString text = line.trimmed();
    if (text.isEmpty() || text.startsWith(u';'))
        return std::nullopt;
    const qsizetype equals = text.indexOf(u'=');
    // Refuses -1, no "=" at all, and 0, a line such as "=5" that has no name before it.
    if (equals <= 0)
        return std::nullopt;
    KeyLine parsed{text.left(equals).trimmed(), text.mid(equals + 1).trimmed()};
    if (parsed.key.isEmpty())
        return std::nullopt;
    return parsed;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first match wins: when a section appears twice, keys under the second header are neither
// found nor changed.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines.at(i));
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

// The line after the last one of the section starting at `header`.
qsizetype sectionEnd(const QStringList &lines, qsizetype header)
{
    // Starts past the header, so an empty section ends at header + 1; the last section ends at
    // lines.size().
    qsizetype end = header + 1;
    while (end < lines.size() && !sectionName(lines.at(end)))
        ++end;
    return end;
}

// The first line of the section holding the key, or -1.
qsizetype findKey(const QStringList &lines, qsizetype header, const QString &key, KeyLine *found)
{
    const qsizetype end = sectionEnd(lines, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        auto parsed = keyLine(lines.at(i));
        // The first of duplicate keys wins, and `found` is left untouched when nothing matches.
        if (parsed && sameName(parsed->key, key)) {
            *found = std::move(*parsed);
            return i;
        }
    }
    return -1;
}

}

IniProfile::IniProfile(QString path)
    : m_path(std::move(path))
{
}

void IniProfile::refresh() const
{
    // The stamp is taken before the read: if the file changes in between, the stored stamp is the
    // older one and the next call reads again.
    const FileStamp stamp = FileStamp::of(m_path);
    if (m_loaded && stamp == m_stamp)
        return;
    const auto lines = readCp1252Lines(m_path);
    m_lines = lines.value_or(QStringList());
    // A missing file counts as an empty profile that may be written; one that exists but could not
    // be read blocks writeString().
    m_unreadable = stamp.exists && !lines;
    m_stamp = stamp;
    m_loaded = true;
}

std::optional<QString> IniProfile::find(const QString &section, const QString &key) const
{
    refresh();
    const qsizetype header = findSection(m_lines, section);
    if (header < 0)
        return std::nullopt;
    KeyLine found;
    if (findKey(m_lines, header, key, &found) < 0)
        return std::nullopt;
    QString value = found.value;
    // Two characters at least, so that a lone quote is not taken for both ends. Only one pair
    // goes, and blanks inside it stay, which is how a value can keep leading or trailing spaces.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QString IniProfile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    // The limit cuts the default value too, not only what the file holds.
    return find(section, key).value_or(defaultValue).left(kMaxValueLength);
}

int IniProfile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const auto text = find(section, key);
    if (!text)
        return defaultValue;
    // toInt() refuses the whole text if any part is not a number: "12 kHz" gives the default, not
    // 12.
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    return ok ? value : defaultValue;
}

bool IniProfile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniProfile::writeString(const QString &section, const QString &key, const QString &value)
{
    refresh();
    if (m_unreadable) {
        // Writing would replace everything we could not read with one key.
        m_lastError = QStringLiteral("le fichier ne peut pas être lu");
        return false;
    }
    // A line break in the value would cut it and start a stray line.
    QString oneLine = value;
    // Each character is replaced on its own, so a CR LF pair becomes two spaces.
    oneLine.replace(u'\r', u' ').replace(u'\n', u' ');

    // Edits a copy, so after a failed store() reads still give what is on disk.
    QStringList lines = m_lines;
    const qsizetype header = findSection(lines, section);
    if (header < 0) {
        // Sets the new section apart with one blank line, unless the file is empty or already ends
        // in one.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << u'[' + section + u']' << key + u'=' + oneLine;
        return store(lines);
    }
    KeyLine existing;
    const qsizetype at = findKey(lines, header, key, &existing);
    if (at >= 0) {
        lines[at] = existing.key + u'=' + oneLine;
    } else {
        // After the last key, before the blank lines that separate the
        // section from the next one.
        qsizetype insertAt = sectionEnd(lines, header);
        // With the header at 4, a key at 5, a blank at 6 and the next header at 7, insertAt goes
        // from 7 back to 6. It stops at header + 1, so a key never lands above its own header.
        while (insertAt > header + 1 && lines.at(insertAt - 1).trimmed().isEmpty())
            --insertAt;
        lines.insert(insertAt, key + u'=' + oneLine);
    }
    return store(lines);
}

bool IniProfile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniProfile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniProfile::store(const QStringList &lines)
{
    // The last line gets its CR LF too; splitLines() drops the empty piece after it, so repeated
    // writes do not add blank lines.
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (const auto failure = AtomicFile::write(m_path, Cp1252::encode(text))) {
        m_lastError = *failure;
        return false;
    }
    m_lines = lines;
    // Stamped again after the write, so that our own change does not cause a reload.
    m_stamp = FileStamp::of(m_path);
    m_lastError.clear();
    return true;
}
