#pragma once

#include "CountryTable.h"

#include <QString>
#include <QStringList>

#include <array>

class UserDialogs;

// Finds the country of a call in the country table by trying shorter and
// shorter prefixes, and remembers the last country and continent found.
class CountryResolver {
public:
    // The country file to derive the table from, and where the table goes.
    CountryResolver(QString countryFilePath, QString tablePath, UserDialogs &dialogs);
    // Both files in the program's configuration folder.
    static CountryResolver inConfigDir(const QString &configDir, UserDialogs &dialogs);

    const QString &countryFilePath() const { return m_countryFilePath; }
    const QString &tablePath() const { return m_table.path(); }

    // Derives the table from the country file. The primary prefixes for the
    // station window's list are returned. False when the country file is
    // missing or unreadable, or the table cannot be written.
    bool BuildCountryTable(QStringList *primaries = nullptr);
    // After a failed build: why the table could not be written, or nothing
    // when it was the country file that could not be read.
    const QString &tableWriteFailure() const { return m_tableWriteFailure; }

    QString CountryOfCall(const QString &call);
    QString LookupPrefix(const QString &key);
    QString DxccNumberOfPrefix(const QString &key);

    const QString &LastContinent() const { return m_lastContinent; }
    const QString &LastCountryName() const { return m_lastCountryName; }

    // The recalculation checks the table file once, then resolves every row
    // from memory without showing anything, and at the end shows the last
    // country it found, which is what the operator would have seen.
    void refreshTable();
    const CountryLine *resolveQuietly(const QString &call);
    void showLastFound();

    // The prefixes CountryOfCall tries, in order: the letters, the digit and
    // one more character (F6QQQ -> F6Q; 4X6QQ -> 4X for a call starting with
    // a digit), then up to the digit (F6), one character less (F), and the
    // call's first character.
    static std::array<QStringView, 4> prefixTries(QStringView call);

private:
    const CountryLine *lookupInMemory(QStringView key);
    void forgetResolutions();

    QString m_countryFilePath;
    CountryTable m_table;
    UserDialogs &m_dialogs;
    QString m_lastContinent;
    QString m_lastCountryName;
    QString m_tableWriteFailure;
    const CountryLine *m_lastFound = nullptr;
    StringKeyMap<const CountryLine *> m_resolved; // call -> its country, or none
};

// The message shown, before the program ends, when not even the shipped
// country file is there.
inline const QString kCountryFileMissing = QStringLiteral(
    "Le fichier \"CTY_WT.DAT\" est absent; rechargez le sur Internet (voir WINTEST)");
// The same moment, when the file is there but the table derived from it
// cannot be written (full disk, read-only folder): %1 the table, %2 why.
inline const QString kCountryTableNotWritten = QStringLiteral(
    "La table des pays %1 n'a pas pu être écrite (%2).\nLibérez de la place ou rendez le dossier modifiable, "
    "puis relancez le programme.");
