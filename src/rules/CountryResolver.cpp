/*
 * Builds the country table from the country file and resolves calls to its lines by trying four
 * prefixes in turn. The public lookups by prefix and CountryOfCall() call refreshTable() first,
 * while resolveQuietly() works on the table as it stands and touches no dialog. Resolved calls are
 * remembered as pointers to table lines, so forgetResolutions() has to go with whatever replaces
 * those lines. The name and continent of the last lookup stay behind in members.
 */
#include "CountryResolver.h"

#include "CountryFileParser.h"
#include "files/Cp1252.h"
#include "files/ReferenceFileNames.h"
#include "platform/UserDialogs.h"

#include <QDir>
#include <QFile>

namespace {

// Starts at the second character so that a leading digit is not taken for the one inside the call:
// "4X6QQ" gives 2, and a text without a later digit gives -1.
qsizetype firstDigitFromSecond(QStringView s)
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
QStringView firstKey(QStringView s)
{
    const qsizetype slash = s.indexOf(u'/');
    if (slash >= 0)
        s = s.left(slash);
    if (s.isEmpty())
        return s;
    const qsizetype digit = firstDigitFromSecond(s);
    if (s.at(0).isDigit()) {
        if (digit >= 0)
            s = s.left(digit);
    } else if (digit >= 0 && digit < s.size() - 1) {
        s = s.left(digit + 2);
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
    // Cleared before the file is opened, so false with an empty message means the country file
    // could not be read, and false with a message that the table could not be written.
    m_tableWriteFailure.clear();
    QFile source(m_countryFilePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    const ParsedCountryFile parsed = parseCountryFile(Cp1252::decode(bytes));
    // Filled before the write, so the caller has the list even when writing the table fails.
    if (primaries)
        *primaries = parsed.primaries;
    forgetResolutions();
    m_tableWriteFailure = m_table.write(parsed.lines).value_or(QString());
    return m_tableWriteFailure.isEmpty();
}

// A miss leaves the last name and continent as they were, whereas resolveQuietly() clears them.
const CountryLine *CountryResolver::lookupInMemory(QStringView key)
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
    refreshTable();
    const CountryLine *line = lookupInMemory(key);
    return line ? line->primary : QString();
}

QString CountryResolver::DxccNumberOfPrefix(const QString &key)
{
    refreshTable();
    // Asks the table directly, so the last country name and continent stay untouched.
    const CountryLine *line = m_table.find(key);
    return line ? line->number : QString();
}

void CountryResolver::refreshTable()
{
    if (m_table.refresh())
        forgetResolutions();
}

void CountryResolver::forgetResolutions()
{
    m_lastFound = nullptr;
    m_resolved.clear();
}

// "EA8ABC" gives "EA8A", "EA8", "EA" and "E"; "F6QQQ" gives "F6Q", "F6", "F" and "F" again. The
// qMin keeps chopped() in range when the call begins with "/" and the first key is empty.
std::array<QStringView, 4> CountryResolver::prefixTries(QStringView call)
{
    const QStringView first = firstKey(call);
    const qsizetype digit = firstDigitFromSecond(first);
    const QStringView second = digit >= 0 ? first.left(digit + 1) : first;
    return {first, second, second.chopped(qMin<qsizetype>(1, second.size())), call.left(1)};
}

const CountryLine *CountryResolver::resolveQuietly(const QString &call)
{
    if (call.isEmpty())
        return nullptr;
    // A log holds each call a few times at most, but the score is recomputed
    // after every QSO: remembering each call's country saves the prefix tries.
    auto [known, isNew] = m_resolved.try_emplace(call, nullptr);
    // A miss is remembered too, as a null pointer, so an unknown call is not tried again until
    // forgetResolutions().
    if (isNew) {
        for (const QStringView key : prefixTries(call)) {
            known->second = m_table.find(key);
            if (known->second)
                break;
        }
    }
    const CountryLine *found = known->second;
    if (found) {
        m_lastCountryName = found->name;
        m_lastContinent = found->continent;
        m_lastFound = found;
    } else {
        // m_lastFound is kept here, so showLastFound() still shows the last call that did resolve.
        m_lastContinent.clear();
        m_lastCountryName.clear();
    }
    return found;
}

QString CountryResolver::CountryOfCall(const QString &call)
{
    if (call.isEmpty())
        return {};
    // Has to come before resolving, since a refresh may drop the remembered pointers.
    refreshTable();
    const CountryLine *found = resolveQuietly(call);
    if (!found) {
        m_dialogs.setStatusLine(QStringLiteral("DXCC non trouvé "));
        return {};
    }
    showLastFound();
    return found->primary;
}

void CountryResolver::showLastFound()
{
    // Null until a call resolves after the last forgetResolutions(); the display then stays as it
    // is.
    if (m_lastFound)
        m_dialogs.setCountryDisplay(m_lastFound->name + QStringLiteral(" / ") + m_lastFound->primary
                                    + QStringLiteral(" / ") + m_lastFound->continent);
}
