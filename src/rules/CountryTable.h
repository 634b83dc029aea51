#pragma once

#include "CountryLine.h"
#include "StringKeyHash.h"
#include "platform/FileStamp.h"

#include <QString>
#include <QVector>

#include <optional>

// The derived country table "DXCC.CSV": one line per prefix. It is kept in
// memory with an index on the prefix, and read again from disk whenever the
// file changes, so a table replaced while the program runs takes effect at
// the next lookup and a removed table finds nothing.
class CountryTable {
public:
    explicit CountryTable(QString path);

    const QString &path() const { return m_path; }

    // Writes the lines to the table file and takes them as the table.
    // Nothing on success; else why the file could not be written, in
    // French, and the table is then empty.
    std::optional<QString> write(const QVector<CountryLine> &lines);

    // Reads the file again if it changed; true when the table was replaced.
    bool refresh();
    // The first line with exactly this prefix, or nothing.
    const CountryLine *find(QStringView key) const;
    int size() const { return int(m_lines.size()); }

    // One line of the file, and back. A country name holding a comma
    // ("Juan de Nova, Europa") is quoted so the later fields keep their place.
    static QString formatLine(const CountryLine &line);
    static std::optional<CountryLine> parseLine(const QString &text);

private:
    void take(QVector<CountryLine> lines);

    QString m_path;
    FileStamp m_stamp;
    QVector<CountryLine> m_lines;
    StringKeyMap<int> m_index;
};
