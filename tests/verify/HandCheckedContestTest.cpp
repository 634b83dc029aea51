/*
 * Checks a small contest whose verdicts, points and report lines were worked out by hand. The
 * fixture writes four logs, a member list and two files that are no logs; each test runs the check
 * on that folder and looks at one result, such as verdicts, scores under several options, reports
 * or CSV files. The clock test brings three logs of its own, and the last test calls
 * oneCharacterApart directly. Expected texts quote line numbers of the logs, so a header line
 * added to a log changes them.
 */
#include "VerifyFixture.h"

namespace {

// Four logs checked by hand. F6AAA (member 1234) and DL1CCC (member 77) and
// F5BBB (not a member) are in Europe, W1DDD (not a member) in North America;
// F8ZVK, the club's station, sent no log; ZS6XYZ (Africa) is in no other log.
const char *const kF6aaa =
    "START-OF-LOG: 3.0\r\n"
    "CREATED-BY: MERIZAN 0.1.0\r\n"
    "CALLSIGN: F6AAA\r\n"
    "CATEGORY-OPERATOR: SINGLE-OP \r\n"
    "CATEGORY-POWER: LOW\r\n"
    "CLAIMED-SCORE: 99\r\n"
    "SOAPBOX:\r\n"
    "QSO:  7000 CW 2026-03-07 1000 F6AAA         599 1234   001 F5BBB         599 NM  \r\n"
    "QSO:  7000 CW 2026-03-07 1005 F6AAA         599 1234   002 DL1CCC        599 77  \r\n"
    "QSO: 14000 CW 2026-03-07 1010 F6AAA         599 1234   003 W1DDD         599 NM  \r\n"
    "QSO: 14000 CW 2026-03-07 1020 F6AAA         599 1234   004 DL1CCD        599 77  \r\n"
    "QSO:  7000 CW 2026-03-07 1030 F6AAA         599 1234   005 F5BBB         599 NM  \r\n"
    "QSO:  3500 CW 2026-03-07 1040 F6AAA         599 1234   006 F8ZVK         599 1   \r\n"
    "QSO:  1800 CW 2026-03-07 1050 F6AAA         599 1234   007 F5BBB         599 NM  \r\n"
    "END-OF-LOG:\r\n";
// Written in another style than F6AAA's log: bare line feeds, single spaces, decimals in the
// frequencies, an accented name. The first QSO is a minute later than F6AAA has it and still
// matches. DL1CCC sent a log without the second, which makes it nil; ZS6XYZ sent none and is no
// member, which makes the third a unique.
const char *const kF5bbb =
    "START-OF-LOG: 3.0\n"
    "CREATED-BY: AutreLog 2.3\n"
    "CALLSIGN: F5BBB\n"
    "CATEGORY-OPERATOR: SINGLE-OP\n"
    "CATEGORY-POWER: HIGH\n"
    "NAME: Hélène\n"
    "QSO: 7011.2 CW 2026-03-07 1001 F5BBB 599 NM 1 F6AAA 599 1234\n"
    "QSO: 14020.0 CW 2026-03-07 1015 F5BBB 599 NM 2 DL1CCC 599 77\n"
    "QSO: 21030.0 CW 2026-03-07 1030 F5BBB 599 NM 3 ZS6XYZ 599 NM\n"
    "END-OF-LOG:\n";
// The first QSO has 1243 where F6AAA sent 1234. The second is the good side of the busted call:
// F6AAA has it at 10:20 with DL1CCD.
const char *const kDl1ccc =
    "START-OF-LOG: 3.0\n"
    "CALLSIGN: DL1CCC\n"
    "CATEGORY-OPERATOR: SINGLE-OP\n"
    "CATEGORY-POWER: LOW\n"
    "QSO: 7005 CW 2026-03-07 1005 DL1CCC 599 77 1 F6AAA 599 1243\n"
    "QSO: 14025 CW 2026-03-07 1021 DL1CCC 599 77 2 F6AAA 599 1234\n"
    "END-OF-LOG:\n";
// Confirms the third QSO of F6AAA. It is worth 10 points here, for a member on another continent,
// but 2 to F6AAA, since W1DDD is no member.
const char *const kW1ddd =
    "START-OF-LOG: 3.0\n"
    "CALLSIGN: W1DDD\n"
    "CATEGORY-OPERATOR: SINGLE-OP\n"
    "CATEGORY-POWER: LOW\n"
    "QSO: 14010 CW 2026-03-07 1011 W1DDD 599 NM 1 F6AAA 599 1234\n"
    "END-OF-LOG:\n";

class HandCheckedContestTest : public VerifyFixture {
protected:
    void SetUp() override
    {
        VerifyFixture::SetUp();
        writeMembers(QStringLiteral("F8ZVK;1;Club;\nF6AAA;1234;Jean;\nDL1CCC;77;Klaus;\n"));
        writeLog(QStringLiteral("F6AAA.CBR"), kF6aaa);
        writeLog(QStringLiteral("f5bbb.log"), kF5bbb);
        writeLog(QStringLiteral("DL1CCC.cbr"), kDl1ccc);
        writeLog(QStringLiteral("W1DDD.txt"), kW1ddd);
        // A text file without START-OF-LOG is refused with a reason. The .jpg is passed over and
        // must not turn up among the refused files.
        writeLog(QStringLiteral("notes.txt"), "Merci pour le concours !\n");
        writeLog(QStringLiteral("photo.jpg"), "\xFF\xD8\xFF");
    }

    static QStringList verdicts(const ContestCheck &check, const QString &call)
    {
        QStringList names;
        for (const QsoCheck &q : check.checks[logOf(check, call)].qsos)
            names << verdictName(q.verdict);
        return names;
    }
};

// The first three QSOs of F6AAA are in the other logs, and the number DL1CCC copied wrong costs
// only DL1CCC. DL1CCD is one character from DL1CCC, who logged F6AAA a minute later. The second
// F5BBB on 40 m is a duplicate, F8ZVK is accepted from the member list without a log, and 1800 kHz
// is in no contest band.
TEST_F(HandCheckedContestTest, GivesEachQsoItsVerdict)
{
    const ContestCheck check = checkFolder();
    ASSERT_EQ(check.logs.size(), 4u);
    ASSERT_EQ(check.refused.size(), 1u);
    EXPECT_EQ(check.refused[0].fileName, QStringLiteral("notes.txt"));
    EXPECT_EQ(check.refused[0].reason, QStringLiteral("pas un journal Cabrillo (la ligne START-OF-LOG: manque en tête)"));

    EXPECT_EQ(verdicts(check, "F6AAA"), QStringList({"valide", "valide", "valide", "indicatif_errone", "doublon",
                                                     "valide", "hors_bande"}));
    EXPECT_EQ(verdicts(check, "F5BBB"), QStringList({"valide", "nil", "unique"}));
    EXPECT_EQ(verdicts(check, "DL1CCC"), QStringList({"echange_errone", "valide"}));
    EXPECT_EQ(verdicts(check, "W1DDD"), QStringList({"valide"}));

    const auto detail = [&](const char *call, int k) { return check.checks[logOf(check, call)].qsos[k].detail; };
    EXPECT_EQ(detail("F6AAA", 3), QStringLiteral("le journal de DL1CCC note F6AAA à 10:21 sur 20 m (ligne 6)"));
    EXPECT_EQ(detail("F6AAA", 4), QStringLiteral("F5BBB déjà contacté sur 40 m à 10:00 (ligne 8)"));
    EXPECT_EQ(detail("F6AAA", 5), QStringLiteral("pas de journal reçu de F8ZVK, membre de la liste"));
    EXPECT_EQ(detail("F6AAA", 6), QStringLiteral("fréquence 1800 kHz hors des bandes du concours"));
    EXPECT_EQ(detail("F5BBB", 1), QStringLiteral("absent du journal de DL1CCC"));
    EXPECT_EQ(detail("F5BBB", 2), QStringLiteral("indicatif absent des autres journaux et de la liste des membres"));
    EXPECT_EQ(detail("DL1CCC", 0), QStringLiteral("reçu 1243, F6AAA a envoyé 1234"));
    EXPECT_EQ(detail("DL1CCC", 1), QStringLiteral("F6AAA a noté DL1CCD"));
}

TEST_F(HandCheckedContestTest, ScoresTheKeptQsosByTheRules)
{
    // F6AAA claims 1 + 5 + 2 + 5 + 0 + 20 + 0 points and 3 multipliers; the
    // busted DL1CCD costs its 5 points and its multiplier.
    const struct {
        // The options are the window in minutes, whether uniques are kept, and the penalty factor
        // for busted calls. Factor 2 takes 2 x 5 more points from F6AAA: 28 - 10 = 18. F5BBB drops
        // from 12 to 7 without the nil QSO, and to 5 when the unique and its 2 points go too.
        // Ranks count within a category and power: F5BBB is alone in HIGH, while LOW has F6AAA
        // with 56, W1DDD with 10 and DL1CCC with 5.
        VerifyOptions options;
        const char *call;
        CheckTotals claimed;
        CheckTotals checked;
        int rank;
    } cases[] = {
        {{}, "F6AAA", {33, 3}, {28, 2}, 1},
        {{10, true, 2}, "F6AAA", {33, 3}, {18, 2}, 1},
        {{}, "F5BBB", {12, 2}, {7, 1}, 1},
        {{10, false, 0}, "F5BBB", {12, 2}, {5, 1}, 1},
        {{}, "DL1CCC", {10, 2}, {5, 1}, 3},
        {{}, "W1DDD", {10, 1}, {10, 1}, 2},
    };
    for (const auto &c : cases) {
        const ContestCheck check = checkFolder(c.options);
        const LogCheck &result = check.checks[logOf(check, c.call)];
        SCOPED_TRACE(c.call);
        EXPECT_EQ(result.claimed.points, c.claimed.points);
        EXPECT_EQ(result.claimed.multipliers, c.claimed.multipliers);
        EXPECT_EQ(result.checked.points, c.checked.points);
        EXPECT_EQ(result.checked.multipliers, c.checked.multipliers);
        EXPECT_EQ(result.rank, c.rank);
    }
}

TEST_F(HandCheckedContestTest, WritesTheParticipantsReportInFrench)
{
    const ContestCheck check = checkFolder({10, true, 2});
    EXPECT_EQ(VerifyReports::participantReport(check, logOf(check, "F6AAA")),
              QStringLiteral(
                  "Concours Kalmorinde ZVK-HF — contrôle du journal de F6AAA\n"
                  "Fichier reçu : F6AAA.CBR\n"
                  "Catégorie : SINGLE-OP LOW\n"
                  "\n"
                  "Score déclaré  : 7 QSO, 33 points x 3 multis = 99\n"
                  "Score contrôlé : 4 QSO validés, 18 points x 2 multis = 36\n"
                  "Pénalité pour indicatifs erronés : 10 points retirés\n"
                  "Classement : 1er en SINGLE-OP LOW\n"
                  "Fenêtre de temps : 10 min. Uniques : gardés.\n"
                  "\n"
                  "QSO non retenus ou signalés :\n"
                  "Ligne 11, 20 m, 2026-03-07 10:20, DL1CCD : indicatif erroné (retiré) — le journal de DL1CCC note "
                  "F6AAA à 10:21 sur 20 m (ligne 6) ; 5 point(s), 1 multi\n"
                  "Ligne 12, 40 m, 2026-03-07 10:30, F5BBB : doublon (retiré) — F5BBB déjà contacté sur 40 m à 10:00 "
                  "(ligne 8) ; 0 point(s)\n"
                  "Ligne 14, 1800 kHz, 2026-03-07 10:50, F5BBB : hors des bandes du concours (retiré) — fréquence 1800 "
                  "kHz hors des bandes du concours ; 0 point(s)\n"));
    // With no busted call there is no penalty line, and with no QSO to report the list gives way
    // to a sentence of thanks.
    EXPECT_EQ(VerifyReports::participantReport(check, logOf(check, "W1DDD")),
              QStringLiteral("Concours Kalmorinde ZVK-HF — contrôle du journal de W1DDD\n"
                             "Fichier reçu : W1DDD.txt\n"
                             "Catégorie : SINGLE-OP LOW\n"
                             "\n"
                             "Score déclaré  : 1 QSO, 10 points x 1 multis = 10\n"
                             "Score contrôlé : 1 QSO validés, 10 points x 1 multis = 10\n"
                             "Classement : 2e en SINGLE-OP LOW\n"
                             "Fenêtre de temps : 10 min. Uniques : gardés.\n"
                             "\n"
                             "Tous vos QSO ont été validés. Merci de votre participation !\n"));
}

// The other side of a busted call: validated, and told.
TEST_F(HandCheckedContestTest, TellsTheStationWhoseCallWasCopiedWrong)
{
    // Only the end of the report is compared. The second QSO is listed although it was kept,
    // because the other side has the call wrong; its 5 points and 1 multi are the whole score of
    // DL1CCC.
    const ContestCheck check = checkFolder();
    EXPECT_TRUE(VerifyReports::participantReport(check, logOf(check, "DL1CCC"))
                    .endsWith(QStringLiteral(
                        "QSO non retenus ou signalés :\n"
                        "Ligne 5, 40 m, 2026-03-07 10:05, F6AAA : numéro reçu erroné (retiré) — reçu 1243, F6AAA a "
                        "envoyé 1234 ; 5 point(s), 1 multi\n"
                        "Ligne 6, 20 m, 2026-03-07 10:21, F6AAA : validé (gardé) — F6AAA a noté DL1CCD ; 5 point(s), "
                        "1 multi\n")));
}

TEST_F(HandCheckedContestTest, WritesTheResultFiles)
{
    // Rows are grouped by category and power, then ordered by rank, so F5BBB comes first with 7
    // although F6AAA has 56. Score is points times multis: 28 x 2 = 56.
    const ContestCheck check = checkFolder();
    EXPECT_EQ(QString::fromUtf8(VerifyReports::resultsCsv(check)),
              QStringLiteral("indicatif;categorie;puissance;qso_declares;points_declares;multis_declares;score_declare;"
                             "qso_valides;points;multis;score;rang\n"
                             "F5BBB;SINGLE-OP;HIGH;3;12;2;24;2;7;1;7;1\n"
                             "F6AAA;SINGLE-OP;LOW;7;33;3;99;4;28;2;56;1\n"
                             "W1DDD;SINGLE-OP;LOW;1;10;1;10;1;10;1;10;2\n"
                             "DL1CCC;SINGLE-OP;LOW;2;10;2;20;1;5;1;5;3\n"));
    const QStringList control = QString::fromUtf8(VerifyReports::controlCsv(check)).split(u'\n');
    EXPECT_EQ(control[0], QStringLiteral("indicatif;ligne;bande;heure;indicatif_contacte;verdict;detail"));
    EXPECT_TRUE(control.contains(QStringLiteral(
        "F6AAA;11;20;2026-03-07 10:20;DL1CCD;indicatif_errone;le journal de DL1CCC note F6AAA à 10:21 sur 20 m (ligne 6)")));
    // Outside the contest bands the band column holds the frequency in kHz, where the row above
    // has 20 for 20 m.
    EXPECT_TRUE(control.contains(QStringLiteral("F6AAA;14;1800;2026-03-07 10:50;F5BBB;hors_bande;fréquence 1800 kHz hors des bandes du concours")));
    EXPECT_EQ(control.size(), 1 + 7 + 3 + 2 + 1 + 1); // header, QSOs, last empty line
}

// A clock 30 minutes fast is measured on the QSOs both logs hold and taken
// off before the window is applied.
TEST_F(HandCheckedContestTest, CorrectsAClockThatIsOff)
{
    const QStringList names = {"F6AAA", "F5BBB", "DL1CCC"};
    const int offset[] = {0, 30, 0};
    const char *bands[] = {"3520", "7010", "14010"};
    for (int a = 0; a < 3; ++a) {
        QString text = QStringLiteral("START-OF-LOG: 3.0\nCALLSIGN: %1\n").arg(names[a]);
        for (int b = 0; b < 3; ++b) {
            if (a == b)
                continue;
            for (int k = 0; k < 3; ++k) {
                // Minutes since midnight, 600 being 10:00. a + b is the same from both sides, so
                // the two logs of a pair agree before the offset: F6AAA and F5BBB on 3520 have
                // 605, written 1005 in the first log and, with 30 added, 1035 in the second. The
                // highest value is 685, or 1125, so no QSO passes midnight.
                const int minute = 600 + 20 * k + 5 * (a + b) + offset[a];
                text += QStringLiteral("QSO: %1 CW 2026-03-07 %2%3 %4 599 NM 1 %5 599 NM\n")
                            .arg(QString::fromLatin1(bands[k]))
                            .arg(minute / 60, 2, 10, QLatin1Char('0'))
                            .arg(minute % 60, 2, 10, QLatin1Char('0'))
                            .arg(names[a], names[b]);
            }
        }
        writeLog(names[a] + QStringLiteral(".CBR"), (text + QStringLiteral("END-OF-LOG:\n")).toUtf8());
    }
    // The W1DDD log from SetUp would be a fourth one, and f5bbb.log a second one for F5BBB.
    // F6AAA.CBR stays, since the loop wrote the new log under that name.
    QFile::remove(QDir(logFolder()).filePath(QStringLiteral("W1DDD.txt")));
    QFile::remove(QDir(logFolder()).filePath(QStringLiteral("f5bbb.log")));
    QFile::remove(QDir(logFolder()).filePath(QStringLiteral("DL1CCC.cbr")));
    const ContestCheck check = checkFolder();
    ASSERT_EQ(check.logs.size(), 3u);
    for (const QString &call : names) {
        const LogCheck &result = check.checks[logOf(check, call)];
        // A fast clock gives a positive offset, and only to the station that is off: the other two
        // agree with each other.
        EXPECT_EQ(result.clockOffset, call == QLatin1String("F5BBB") ? 30 : 0) << call.toStdString();
        for (const QsoCheck &q : result.qsos)
            EXPECT_EQ(q.verdict, Verdict::Valid) << call.toStdString() << ' ' << q.detail.toStdString();
    }
    EXPECT_TRUE(VerifyReports::participantReport(check, logOf(check, "F5BBB"))
                    .contains(QStringLiteral("Horloge : votre journal a 30 min d'avance sur les autres ; les heures ont été corrigées.\n")));
}

// Exactly one edit counts. Equal calls are no edit apart and give false, /P adds two characters,
// and two swapped neighbours, as in 6FAAA, are two substitutions.
TEST(OneCharacterApartTest, SubstitutionInsertionOrDeletion)
{
    EXPECT_TRUE(oneCharacterApart(u"F6AAA", u"F6AAB"));
    EXPECT_TRUE(oneCharacterApart(u"F6AAA", u"F6AA"));
    EXPECT_TRUE(oneCharacterApart(u"F6AA", u"F6AXA"));
    EXPECT_FALSE(oneCharacterApart(u"F6AAA", u"F6AAA"));
    EXPECT_FALSE(oneCharacterApart(u"F6AAA", u"F6ABB"));
    EXPECT_FALSE(oneCharacterApart(u"F6AAA", u"F6AAA/P"));
    EXPECT_FALSE(oneCharacterApart(u"F6AAA", u"6FAAA"));
}

}
