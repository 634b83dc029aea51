#include "CountryResolver.h"

#include "CountryFileParser.h"
#include "files/Cp1252.h"
#include "files/ReferenceFileNames.h"
#include "platform/UserDialogs.h"

#include <QDir>
#include <QFile>

namespace {

qsizetype firstDigitFromSecond(const QString &s)
{
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s.at(i).isDigit())
            return i;
    }
    return -1;
}

// The first key tried: the letters, the digit and one more character of the
// call (F6QQQ -> F6Q); a call starting with a digit is tried up to its
// second digit (4X6QQ -> 4X).
QString firstKey(QString s)
{
    const qsizetype slash = s.indexOf(u'/');
    if (slash >= 0)
        s.truncate(slash);
    if (s.isEmpty())
        return s;
    const qsizetype digit = firstDigitFromSecond(s);
    if (s.at(0).isDigit()) {
        if (digit >= 0)
            s.truncate(digit);
    } else if (digit >= 0 && digit < s.size() - 1) {
        s.truncate(digit + 2);
    }
    return s;
}

}

CountryResolver::CountryResolver(QString countryFilePath, QString tablePath, UserDialogs &dialogs)
    : m_countryFilePath(std::move(countryFilePath)), m_table(std::move(tablePath)), m_dialogs(dialogs)
{
}

CountryResolver CountryResolver::inConfigDir(const QString &configDir, UserDialogs &dialogs)
{
    const QDir dir(configDir);
    return CountryResolver(dir.filePath(kCountryFileName), dir.filePath(kCountryTableFileName),
                           dialogs);
}

bool CountryResolver::BuildCountryTable(QStringList *primaries)
{
    QFile source(m_countryFilePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    const ParsedCountryFile parsed = parseCountryFile(Cp1252::decode(bytes));
    if (primaries)
        *primaries = parsed.primaries;
    return m_table.write(parsed.lines);
}

const CountryLine *CountryResolver::lookupInMemory(const QString &key)
{
    const CountryLine *line = m_table.find(key);
    if (line) {
        m_lastCountryName = line->name;
        m_lastContinent = line->continent;
    }
    return line;
}

QString CountryResolver::LookupPrefix(const QString &key)
{
    m_table.refresh();
    const CountryLine *line = lookupInMemory(key);
    return line ? line->primary : QString();
}

QString CountryResolver::DxccNumberOfPrefix(const QString &key)
{
    m_table.refresh();
    const CountryLine *line = m_table.find(key);
    return line ? line->number : QString();
}

QString CountryResolver::CountryOfCall(const QString &call)
{
    m_table.refresh();
    return countryOfCallFromMemory(call);
}

std::array<QString, 4> CountryResolver::prefixTries(const QString &call)
{
    const QString first = firstKey(call);
    QString second = first;
    const qsizetype digit = firstDigitFromSecond(second);
    if (digit >= 0)
        second.truncate(digit + 1);
    return {first, second, second.chopped(qMin<qsizetype>(1, second.size())), call.left(1)};
}

QString CountryResolver::countryOfCallFromMemory(const QString &call)
{
    if (call.isEmpty())
        return {};
    m_lastCountryName.clear();

    const CountryLine *found = nullptr;
    for (const QString &key : prefixTries(call)) {
        found = lookupInMemory(key);
        if (found)
            break;
    }
    if (!found) {
        m_dialogs.setStatusLine(QStringLiteral("DXCC non trouvé "));
        m_lastContinent.clear();
        m_lastCountryName.clear();
        return {};
    }
    m_dialogs.setCountryDisplay(m_lastCountryName + QStringLiteral(" / ") + found->primary
                                + QStringLiteral(" / ") + m_lastContinent);
    return found->primary;
}
