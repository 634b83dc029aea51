#pragma once

#include "StringKeyHash.h"
#include "platform/FileStamp.h"

#include <QString>
#include <QStringList>

#include <optional>

// The club's member list held in memory, keyed by the trimmed call field,
// and read again whenever the file on disk changes (a fresh download takes
// effect at the next lookup). The first line for a call wins.
class MemberListIndex {
public:
    struct NumberEntry {
        QString call;    // trimmed call field
        QString number;  // first 4 characters, untrimmed
        QString name;    // first 30 characters
    };

    explicit MemberListIndex(QString path);

    const QString &path() const { return m_path; }

    // Re-reads the file if it changed since the last look. Cheap otherwise.
    void refresh();
    bool exists() const { return m_stamp.exists; }
    // The file is there but could not be read.
    bool unreadable() const { return m_unreadable; }

    // Lines split on "," when they hold one, else on ";".
    const NumberEntry *numberOf(const QString &trimmedCall) const;
    // Lines split on ";" only, so a comma-separated list gives no first names.
    struct MemberLine {
        QString call;   // call field as written, first 15 characters
        QString number; // first 4 characters
        QString name;   // first 40 characters
    };
    const MemberLine *lineOf(const QString &trimmedCall) const;
    // Every call `numberOf` knows.
    QStringList calls() const;

private:
    void load();

    QString m_path;
    FileStamp m_stamp;
    bool m_unreadable = false;
    StringKeyMap<NumberEntry> m_numbers;
    StringKeyMap<MemberLine> m_lines;
};
