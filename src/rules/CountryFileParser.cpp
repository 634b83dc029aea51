#include "CountryFileParser.h"

#include "files/Trim.h"

namespace {

// Reads one entry with a cursor instead of cutting the text from the front:
// some entities carry thousands of aliases. A missing separator yields an
// empty field and consumes nothing, as the file has always been read.
class EntryReader {
public:
    explicit EntryReader(QStringView entry) : m_text(entry) {}

    QStringView rest() const { return m_text.mid(m_pos); }

    void skipPast(qsizetype count) { m_pos = qMin(m_pos + count, m_text.size()); }

    QString takeUpTo(QChar separator)
    {
        const qsizetype at = m_text.indexOf(separator, m_pos);
        if (at < 0)
            return {};
        const QString field = trimBlanks(m_text.mid(m_pos, at - m_pos).toString());
        m_pos = at + 1;
        return field;
    }

    void skipFields(QChar separator, int count)
    {
        for (int i = 0; i < count; ++i)
            takeUpTo(separator);
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// "K1(5)[8]" -> "K1": the zone overrides after an alias are dropped.
void dropZoneOverride(QString &alias, QChar open, QChar close)
{
    const qsizetype at = alias.indexOf(open);
    if (at < 0)
        return;
    alias.remove(at, 3);
    const qsizetype closing = alias.indexOf(close);
    if (closing >= 0)
        alias.remove(closing, 1);
}

void parseEntry(QStringView entry, ParsedCountryFile &out)
{
    EntryReader reader(entry);
    const qsizetype adif = entry.indexOf(u"ADIF");
    reader.skipPast(adif >= 0 ? adif + 5 : 4);
    const QString number = reader.takeUpTo(u'\n');
    const QString name = reader.takeUpTo(u':');
    reader.skipFields(u':', 2);
    const QString continent = reader.takeUpTo(u':');
    reader.skipFields(u':', 3);
    QString primary = reader.takeUpTo(u':');
    const qsizetype star = primary.indexOf(u'*');
    if (star >= 0)
        primary.remove(0, star + 1);

    while (reader.rest() != u";") {
        QString alias;
        if (reader.rest().contains(u',')) {
            alias = reader.takeUpTo(u',');
        } else {
            const QStringView rest = reader.rest();
            alias = trimBlanks(rest.left(rest.indexOf(u';')).toString());
            reader.skipPast(rest.size() - 1);
        }
        dropZoneOverride(alias, u'(', u')');
        dropZoneOverride(alias, u'[', u']');
        if (alias.contains(u'='))
            continue;
        out.lines.append({alias.isEmpty() ? primary : alias, name, primary, continent, number});
        if (out.primaries.isEmpty() || out.primaries.last() != primary)
            out.primaries.append(primary);
    }
}

}

ParsedCountryFile parseCountryFile(const QString &text)
{
    // Carriage returns carry no meaning here; dropping them lets a file with
    // bare LF line ends read exactly like one with CR LF.
    QString body = text;
    body.remove(u'\r');

    qsizetype pos = 0;
    for (int skipped = 0; skipped < 4 && pos < body.size(); ++skipped) {
        const qsizetype lineEnd = body.indexOf(u'\n', pos);
        pos = lineEnd < 0 ? body.size() : lineEnd + 1;
    }

    ParsedCountryFile out;
    const QStringView view(body);
    for (qsizetype end = body.indexOf(u';', pos); end >= 0; end = body.indexOf(u';', pos)) {
        parseEntry(view.mid(pos, end - pos + 1), out);
        pos = end + 1;
    }
    return out;
}
