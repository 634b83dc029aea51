#pragma once

#include "platform/FileStamp.h"

#include <QString>
#include <QStringList>

#include <optional>

// An ini file read and written the way the Windows profile functions do, so
// a configuration edited by hand or left by an older version reads the same:
//  - section and key names are compared without regard to case, and writing
//    a key that exists in another case replaces its line (the name keeps the
//    spelling already in the file);
//  - names and values are read without their surrounding blanks, and a value
//    wrapped in matching quotes loses them;
//  - only the first "=" separates the key from its value;
//  - a string is read up to 2047 characters;
//  - integers are decimal; booleans are written 1/0 and any non-zero integer
//    reads as true; what is missing or not a whole number reads as the
//    default.
// The file is cp1252 with CR LF line ends. It is kept in memory, read again
// when its size or date changes, and every write rewrites it on disk at
// once, so nothing is lost when the program is killed between two writes.
class IniProfile {
public:
    static constexpr int kMaxValueLength = 2047;

    explicit IniProfile(QString path);

    const QString &path() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    // False when the file cannot be written; lastError() then tells why in
    // French, and the file on disk is left as it was.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);

    const QString &lastError() const { return m_lastError; }

private:
    void refresh() const;
    // The raw value of the key, or nothing when the section or key is missing.
    std::optional<QString> find(const QString &section, const QString &key) const;
    bool store(const QStringList &lines);

    QString m_path;
    QString m_lastError;
    mutable bool m_loaded = false;
    mutable bool m_unreadable = false;
    mutable FileStamp m_stamp;
    mutable QStringList m_lines;
};
