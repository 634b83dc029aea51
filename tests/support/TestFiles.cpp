/*
 * Reads and writes whole files for the tests, failing the running test when one cannot be opened
 * or fully written, and builds paths into two folders fixed at compile time.
 */
#include "TestFiles.h"

#include "files/Cp1252.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

namespace TestFiles {

QByteArray read(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT leaves only this function: the calling test goes on, marked as failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void writeCp1252(const QString &path, const QString &text)
{
    QString crlf = text;
    // Every "\n" is replaced, so a text that already has "\r\n" would end up with "\r\r\n".
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    write(path, Cp1252::encode(crlf));
}

QString fixture(const QString &relativePath)
{
    return QDir(QStringLiteral(ZVK_FIXTURES_DIR)).filePath(relativePath);
}

QString shipped(const QString &name)
{
    return QDir(QStringLiteral(ZVK_DATA_DIR)).filePath(name);
}

}

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
