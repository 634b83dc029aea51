#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Reads a whole cp1252 text file as lines. Lines may end in CR LF or in a
// bare LF; the line-end characters are not part of the lines.
// Returns nothing when the file cannot be opened or read, and then puts the
// system's reason in `reason` when given.
std::optional<QStringList> readCp1252Lines(const QString &path, QString *reason = nullptr);

// Splits text read from a file into lines the same way.
QStringList splitLines(const QString &text);
