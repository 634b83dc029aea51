#pragma once

#include <QByteArray>
#include <QString>

// Small helpers for tests that work on real files in a temporary folder.
namespace TestFiles {

QByteArray read(const QString &path);
void write(const QString &path, const QByteArray &bytes);
// Writes text as cp1252 with CR LF line ends ("\n" in `text` become CR LF).
void writeCp1252(const QString &path, const QString &text);

QString fixture(const QString &relativePath); // tests/fixtures/...
QString shipped(const QString &name);         // data/...

}

// gtest prints QStrings readably.
void PrintTo(const QString &text, std::ostream *os);
