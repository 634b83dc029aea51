/*
 * Runs the verifier command inside the test process, through runZvkTool, on a temporary folder
 * with two logs and one file that is no log. The tests add files or arguments, call run(), then
 * read the exit code, the texts left in out and err, and the files written. One test needs no
 * folder: it checks how a call becomes the file name of a report.
 */
#include "tool/ToolExit.h"
#include "tool/ToolMain.h"
#include "verify/VerifyReports.h"

#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The power holds markup to see what reaches the HTML page. F5BBB confirms the first QSO; F5CCC is
// in no log and not in the member list, so the second is a unique. With the one QSO of kOther that
// makes the 3 QSOs of the summary.
const QByteArray kPortable("START-OF-LOG: 3.0\n"
                           "CALLSIGN: F6AAA/P\n"
                           "CATEGORY-OPERATOR: SINGLE-OP\n"
                           "CATEGORY-POWER: <b>LOW</b>\n"
                           "QSO: 7010 CW 2026-03-07 1000 F6AAA/P 599 1234 1 F5BBB 599 NM\n"
                           "QSO: 7010 CW 2026-03-07 1010 F6AAA/P 599 1234 2 F5CCC 599 NM\n"
                           "END-OF-LOG:\n");
const QByteArray kOther("START-OF-LOG: 3.0\n"
                        "CALLSIGN: F5BBB\n"
                        "CATEGORY-OPERATOR: SINGLE-OP\n"
                        "CATEGORY-POWER: LOW\n"
                        "QSO: 7010 CW 2026-03-07 1001 F5BBB 599 NM 1 F6AAA/P 599 1234\n"
                        "END-OF-LOG:\n");

class VerifyCommandTest : public testing::Test {
protected:
    // The third file is refused for its content, but its name, with markup and a semicolon in it,
    // still has to appear in the console text and on the page.
    void SetUp() override
    {
        QDir().mkpath(logs());
        TestFiles::write(QDir(logs()).filePath("F6AAA-P.CBR"), kPortable);
        TestFiles::write(QDir(logs()).filePath("F5BBB.log"), kOther);
        TestFiles::write(QDir(logs()).filePath("<img src=x onerror=alert(1)>;.txt"), "pas un log\n");
        TestFiles::write(members(), "F6AAA;1234;Jean;\n");
    }

    // Clears out and err first, so that they hold the texts of the latest run only.
    int run(QStringList arguments)
    {
        out.clear();
        err.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        arguments.prepend(QStringLiteral("verifier"));
        return runZvkTool(arguments, outStream, errStream);
    }
    // A complete set of arguments. Tests append to it, so a refusal comes from what they added.
    QStringList required() const
    {
        return {logs(), "--members", members(), "--cty", TestFiles::shipped("cty_wt.dat")};
    }

    QString logs() const { return dir.filePath("recus"); }
    QString members() const { return dir.filePath("members.csv"); }
    // SetUp does not create sortie, so the command has to.
    QString output(const char *name) const { return QDir(dir.filePath("sortie")).filePath(QString::fromUtf8(name)); }

    QTemporaryDir dir;
    QString out;
    QString err;
};

TEST_F(VerifyCommandTest, WritesEveryOutputIntoTheOutputFolder)
{
    ASSERT_EQ(run(required() << "-o" << dir.filePath("sortie")), 0) << err.toStdString();
    EXPECT_EQ(out, QStringLiteral("Fichier refusé : <img src=x onerror=alert(1)>;.txt : pas un journal Cabrillo (la ligne "
                                  "START-OF-LOG: manque en tête)\n"
                                  "2 journaux contrôlés (3 QSO), 1 fichier(s) refusé(s). Résultats dans %1.\n")
                       .arg(QDir::toNativeSeparators(dir.filePath("sortie"))));
    // The whole folder is compared, so a stray file fails too. Sorting by name puts capitals
    // first, and the slash of F6AAA/P has become a hyphen.
    EXPECT_EQ(QDir(dir.filePath("sortie")).entryList(QDir::Files, QDir::Name),
              QStringList({"UBN_F5BBB.txt", "UBN_F6AAA-P.txt", "controle.csv", "resultats.csv", "resultats.html"}));

    const QString control = QString::fromUtf8(TestFiles::read(output("controle.csv")));
    EXPECT_EQ(control, QStringLiteral("indicatif;ligne;bande;heure;indicatif_contacte;verdict;detail\n"
                                      "F5BBB;5;40;2026-03-07 10:01;F6AAA/P;valide;\n"
                                      "F6AAA/P;5;40;2026-03-07 10:00;F5BBB;valide;\n"
                                      "F6AAA/P;6;40;2026-03-07 10:10;F5CCC;unique;indicatif absent des autres journaux "
                                      "et de la liste des membres\n"));
    // What a file holds reaches the page as text, never as markup.
    const QString page = QString::fromUtf8(TestFiles::read(output("resultats.html")));
    EXPECT_FALSE(page.contains(QStringLiteral("<img")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;img src=x onerror=alert(1)&gt;;.txt")));
    EXPECT_FALSE(page.contains(QStringLiteral("http")));
    // The power is reduced to its letters, so the b of each tag stays around LOW and gives BLOWB.
    EXPECT_TRUE(page.contains(QStringLiteral("<td>F6AAA/P</td><td>SINGLE-OP</td><td>BLOWB</td>")));
    EXPECT_TRUE(TestFiles::read(output("UBN_F6AAA-P.txt")).startsWith("Concours Kalmorinde ZVK-HF"));
}

// Without -o the outputs go beside the logs, and the reports of a first
// check are not taken for logs by the next.
TEST_F(VerifyCommandTest, ChecksTheSameFolderAgain)
{
    ASSERT_EQ(run(required()), 0) << err.toStdString();
    // Makes sure a report really lies among the logs before the second run.
    ASSERT_TRUE(QFile::exists(QDir(logs()).filePath("UBN_F5BBB.txt")));
    const QByteArray first = TestFiles::read(QDir(logs()).filePath("resultats.csv"));
    ASSERT_EQ(run(required()), 0) << err.toStdString();
    EXPECT_TRUE(out.startsWith(QStringLiteral("Fichier refusé : <img")));
    // The same counts as for the two logs alone: the outputs of the first run are neither checked
    // nor refused.
    EXPECT_TRUE(out.contains(QStringLiteral("2 journaux contrôlés (3 QSO), 1 fichier(s) refusé(s)")));
    EXPECT_EQ(TestFiles::read(QDir(logs()).filePath("resultats.csv")), first);
}

// Wrong arguments end in ToolExit::Usage; well-formed ones that name something unusable on disk
// end in ToolExit::Failed. The values 0 and -1 lie just below the allowed ranges, and -o comes
// last so that it has no value.
TEST_F(VerifyCommandTest, RefusesBadArguments)
{
    const struct {
        QStringList extra;
        const char *problem;
    } cases[] = {
        {{"--fenetre", "0"}, "--fenetre attend un nombre de minutes de 1 à 120"},
        {{"--fenetre", "dix"}, "--fenetre attend un nombre de minutes de 1 à 120"},
        {{"--uniques", "jeter"}, "--uniques attend garder ou retirer"},
        {{"--penalite", "-1"}, "--penalite attend un nombre de 0 à 100"},
        {{"--qrp"}, "option inconnue : --qrp"},
        {{"--bandes", "5"}, "option inconnue : --bandes"},
        {{"-o"}, "l'option -o attend un nom de fichier"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(run(required() + c.extra), ToolExit::Usage) << c.problem;
        EXPECT_TRUE(err.startsWith(QStringLiteral("zvk-tool: ") + QString::fromUtf8(c.problem) + u'\n'))
            << err.toStdString();
    }
    // members.csv is a file, so no folder can be made at that path.
    EXPECT_EQ(run(required() << "-o" << members()), ToolExit::Failed);
    EXPECT_EQ(err, QStringLiteral("zvk-tool: le dossier %1 n'a pas pu être créé\n").arg(members()));
    // Leaves out --cty, which the command requires.
    EXPECT_EQ(run({logs(), "--members", members()}), ToolExit::Usage);
    EXPECT_EQ(run({dir.filePath("absent"), "--members", members(), "--cty", TestFiles::shipped("cty_wt.dat")}),
              ToolExit::Failed);
    EXPECT_EQ(err, QStringLiteral("zvk-tool: le dossier %1 est absent.\n").arg(dir.filePath("absent")));
}

// Whatever a call holds, the report's name stays in the output folder.
TEST(ParticipantFileNameTest, KeepsLettersAndDigitsOnly)
{
    // Letters become capitals, characters other than letters and digits become hyphens, and the
    // part after UBN_ is cut to 20 characters, A to T in the last row. The six characters ../../
    // give six hyphens, so no path separator is left.
    const std::pair<const char *, const char *> cases[] = {
        {"F6AAA", "UBN_F6AAA.txt"},
        {"EA8/F6AAA/P", "UBN_EA8-F6AAA-P.txt"},
        {"../../etc/passwd", "UBN_------ETC-PASSWD.txt"},
        {"f6aaa\\x:y", "UBN_F6AAA-X-Y.txt"},
        {"", "UBN_SANS-INDICATIF.txt"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "UBN_ABCDEFGHIJKLMNOPQRST.txt"},
    };
    for (const auto &[call, name] : cases)
        EXPECT_EQ(VerifyReports::participantFileName(QString::fromLatin1(call)), QString::fromLatin1(name)) << call;
}

// A log sent again replaces the first, whichever name sorts first.
TEST_F(VerifyCommandTest, ChecksTheNewerOfTwoLogsOfAStation)
{
    QByteArray corrected = kOther;
    // Another number makes the two logs give different verdicts, which shows below which one was
    // checked.
    corrected.replace("F6AAA/P 599 1234", "F6AAA/P 599 1243");
    const QString older = QDir(logs()).filePath("F5BBB.log");
    const QString newer = QDir(logs()).filePath("F5BBB-corrige.log");
    TestFiles::write(newer, corrected);
    QFile file(older);
    // ReadWrite opens the file without emptying it, and setFileTime needs it open.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Set back a day, since two files written one after the other could carry the same time.
    // F5BBB-corrige.log sorts before F5BBB.log, a hyphen coming before a dot, so taking the last
    // name would pick the older log.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime));
    file.close();
    ASSERT_EQ(run(required() << "-o" << dir.filePath("sortie")), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Fichier refusé : F5BBB.log : autre journal de F5BBB : F5BBB-corrige.log, "
                                            "plus récent, est contrôlé\n")))
        << out.toStdString();
    EXPECT_TRUE(QString::fromUtf8(TestFiles::read(output("controle.csv")))
                    .contains(QStringLiteral("F5BBB;5;40;2026-03-07 10:01;F6AAA/P;echange_errone;reçu 1243, F6AAA/P a envoyé 1234")));
}

// A log too big, a folder of many files: the check goes on and says why it
// left a file out.
TEST_F(VerifyCommandTest, RefusesAHugeLogAndChecksTheRest)
{
    QByteArray huge("START-OF-LOG: 3.0\nCALLSIGN: F5HUGE\n");
    const QByteArray qso("QSO: 7010 CW 2026-03-07 1000 F5HUGE 599 NM 1 F5BBB 599 NM\n");
    // Grows the log just past 4 MiB, 4194304 bytes, with well-formed QSO lines, so that its size
    // is what gets it refused.
    while (huge.size() <= 4 * 1024 * 1024)
        huge += qso;
    TestFiles::write(QDir(logs()).filePath("F5HUGE.CBR"), huge);
    ASSERT_EQ(run(required() << "-o" << dir.filePath("sortie")), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Fichier refusé : F5HUGE.CBR : fichier trop gros (")));
    // The other refused file is the one from SetUp. The huge log adds nothing to the 3 QSOs.
    EXPECT_TRUE(out.contains(QStringLiteral("2 journaux contrôlés (3 QSO), 2 fichier(s) refusé(s)")));
}

}
