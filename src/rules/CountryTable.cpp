/*
 * Turns country lines into comma-separated text and back, and holds the parsed lines beside an
 * index from prefix to position. Writing the file and reading it again both end by swapping in a
 * new list and rebuilding the index. Both also record the file's stamp, so a table just written is
 * not read back at the next refresh. A pointer returned by a lookup leads into the stored list and
 * holds only until the next swap.
 */
#include "CountryTable.h"

#include "files/Cp1252.h"
#include "files/TextFile.h"
#include "files/Trim.h"
#include "platform/AtomicFile.h"


namespace {

QString quotedIfNeeded(const QString &field)
{
    if (!field.contains(u',') && !field.contains(u'"'))
        return field;
    QString escaped = field;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// Reads the field starting at `pos` (quoted or not) and moves past its comma.
// Returns false when no comma follows.
bool takeField(const QString &text, qsizetype &pos, QString &field)
{
    field.clear();
    if (pos < text.size() && text.at(pos) == u'"') {
        qsizetype i = pos + 1;
        while (i < text.size()) {
            if (text.at(i) == u'"') {
                // Two quotes in a row stand for one quote inside the field, so "a ""b""", gives a
                // "b"; a single quote ends the field.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            field += text.at(i++);
        }
        if (i >= text.size() || text.at(i) != u',')
            return false;
        pos = i + 1;
        return true;
    }
    const qsizetype comma = text.indexOf(u',', pos);
    if (comma < 0)
        return false;
    field = text.mid(pos, comma - pos);
    pos = comma + 1;
    return true;
}

}

CountryTable::CountryTable(QString path) : m_path(std::move(path)) {}

QString CountryTable::formatLine(const CountryLine &line)
{
    // Only the name gets quotes, so the other fields must hold no comma.
    return line.key + u',' + quotedIfNeeded(line.name) + u',' + line.primary + u','
           + line.continent + u',' + line.number;
}

std::optional<CountryLine> CountryTable::parseLine(const QString &text)
{
    CountryLine line;
    qsizetype pos = 0;
    // Without a comma after the prefix there is no entry at all, which drops blank lines.
    if (!takeField(text, pos, line.key))
        return std::nullopt;
    // Like the lookups always did, a short line still answers with what it has.
    if (takeField(text, pos, line.name) && takeField(text, pos, line.primary)
        && takeField(text, pos, line.continent))
        line.number = trimBlanks(text.mid(pos));
    return line;
}

std::optional<QString> CountryTable::write(const QVector<CountryLine> &lines)
{
    QString text;
    text.reserve(lines.size() * 40);
    for (const CountryLine &line : lines)
        text += formatLine(line) + QStringLiteral("\r\n");

    const std::optional<QString> failure = AtomicFile::write(m_path, Cp1252::encode(text));
    take(failure ? QVector<CountryLine>{} : lines);
    // Taken even after a failed write: an older file left on disk is then not loaded, and the
    // table stays empty until that file changes.
    m_stamp = FileStamp::of(m_path);
    return failure;
}

bool CountryTable::refresh()
{
    const FileStamp stamp = FileStamp::of(m_path);
    if (stamp == m_stamp)
        return false;
    // The stamp dates from before the read, so a change made meanwhile still counts as new next
    // time.
    m_stamp = stamp;
    QVector<CountryLine> lines;
    if (const auto text = readCp1252Lines(m_path)) {
        lines.reserve(text->size());
        for (const QString &row : *text) {
            if (auto line = parseLine(row))
                lines.append(std::move(*line));
        }
    }
    take(std::move(lines));
    return true;
}

void CountryTable::take(QVector<CountryLine> lines)
{
    m_lines = std::move(lines);
    m_index.clear();
    m_index.reserve(size_t(m_lines.size()));
    for (int i = 0; i < m_lines.size(); ++i)
        m_index.try_emplace(m_lines[i].key, i); // the first line of a prefix wins
}

const CountryLine *CountryTable::find(QStringView key) const
{
    const auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_lines[it->second];
}
