/*
 * Checks how SmtpTable turns lines of a semicolon-separated file into a host, a port and a
 * security choice, and how it reports failure. Each test writes or omits the file in a temporary
 * folder, looks keys up with serverFor() and then reads lastError().
 */
#include "reports/SmtpTable.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SmtpTable, ReadsTheSecurityFieldWhenGivenAndOldLinesAsBefore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SMTP.csv"));
    // Lines have three fields or a fourth for security. Spaces around the port and the security
    // word are dropped and the word's case is ignored: " 587 " gives "587" and " STARTTLS " gives
    // StartTls.
    TestFiles::writeCp1252(path, QStringLiteral("Fournisseur;Serveur SMTP;Port;Securite\n"
                                                "orange;smtp.orange.fr; 587 \n"
                                                "gmail;smtp.gmail.com;465;tls\n"
                                                "free;smtp.free.fr;587; STARTTLS \n"
                                                "maison;mail.maison.fr;25;aucune\n"
                                                "bizarre;smtp.bizarre.fr;25;x;y\n"));
    SmtpTable table(path);
    const struct {
        const char *key;
        const char *host;
        const char *port;
        SmtpSecurity security;
    } cases[] = {
        {"orange", "smtp.orange.fr", "587", SmtpSecurity::Automatic},
        {"gmail", "smtp.gmail.com", "465", SmtpSecurity::Tls},
        {"free", "smtp.free.fr", "587", SmtpSecurity::StartTls},
        {"maison", "mail.maison.fr", "25", SmtpSecurity::None},
        // Not a security word: the rest of the line stays the port, which then fails as a number.
        {"bizarre", "smtp.bizarre.fr", "25;x;y", SmtpSecurity::Automatic},
    };
    for (const auto &c : cases) {
        const auto server = table.serverFor(QString::fromLatin1(c.key));
        // The result is dereferenced just below, so a key that is not found has to end the test
        // here.
        ASSERT_TRUE(server) << c.key;
        EXPECT_EQ(server->host, QString::fromLatin1(c.host)) << c.key;
        EXPECT_EQ(server->port, QString::fromLatin1(c.port)) << c.key;
        EXPECT_EQ(server->security, c.security) << c.key;
    }
    EXPECT_FALSE(table.serverFor(QStringLiteral("Orange"))); // keys are compared case and all
    // An unknown key is an ordinary empty result: it leaves no error text behind.
    EXPECT_EQ(table.lastError(), QString());
}

TEST(SmtpTable, AMissingFileIsAnError)
{
    QTemporaryDir dir;
    SmtpTable table(dir.filePath(QStringLiteral("SMTP.csv")));
    // The empty result looks the same as for an unknown key; lastError() is what tells a missing
    // file apart.
    EXPECT_FALSE(table.serverFor(QStringLiteral("orange")));
    EXPECT_TRUE(table.lastError().startsWith(QStringLiteral("Le fichier des serveurs SMTP "))) << table.lastError().toStdString();
    EXPECT_TRUE(table.lastError().contains(QStringLiteral("SMTP.csv")));
}

}
