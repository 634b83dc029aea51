/*
 * Turns a finished ContestCheck into its output files: a CSV line per QSO, the results as CSV and
 * as a web page, and a text report in French for each participant. The builders return their
 * content in memory and writeAll() puts it on disk, stopping at the first failure. They pair logs
 * with checks by position: check.checks[l] must describe check.logs[l], and its qsos must follow
 * the order of the log's own. The results in CSV and HTML share resultOrder() and resultFields(),
 * so both show the same rows.
 */
#include "VerifyReports.h"

#include "platform/AtomicFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

const QString kNotWritten = QStringLiteral("le fichier %1 n'a pas pu être écrit (%2)");
const QString kControlHeader =
    QStringLiteral("indicatif;ligne;bande;heure;indicatif_contacte;verdict;detail");
const QString kResultsHeader = QStringLiteral(
    "indicatif;categorie;puissance;qso_declares;points_declares;multis_declares;score_declare;"
    "qso_valides;points;multis;score;rang");

// Returns plain text unchanged and quotes the rest. Inner quotes are doubled before the outer ones
// are added, and line breaks become spaces so that a record stays on one line. For example a;b"c
// becomes "a;b""c", while =A1 becomes "'=A1", the apostrophe making a spreadsheet take it as text.
QString csvField(const QString &text)
{
    // Spreadsheets run a cell that starts with "=", "+", "-" or "@".
    const bool formula = !text.isEmpty()
                         && (text.front() == u'=' || text.front() == u'+' || text.front() == u'-' || text.front() == u'@');
    if (!formula && !text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QLatin1String("\"\""));
    quoted.replace(u'\r', u' ');
    quoted.replace(u'\n', u' ');
    return u'"' + (formula ? u'\'' + quoted : quoted) + u'"';
}

QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

// `minute` counts from the start of Julian day 0, so dividing by 1440 gives the Julian day and the
// remainder the minute of the day. For example 3530225554 is day 2451545 and minute 754, written
// 2000-01-01 12:34. Such values do not fit in 32 bits, hence qint64.
QString dateTimeText(qint64 minute)
{
    const QDate date = QDate::fromJulianDay(minute / 1440);
    const qint64 ofDay = minute % 1440;
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" %1:%2")
               .arg(ofDay / 60, 2, 10, QLatin1Char('0'))
               .arg(ofDay % 60, 2, 10, QLatin1Char('0'));
}

// A QSO without a band shows its frequency instead, so the column still tells where it was logged.
QString bandText(const CabrilloQso &qso)
{
    return qso.band.isEmpty() ? qso.frequency : qso.band;
}

// The logs in the order of the results: category, power, rank, call.
std::vector<int> resultOrder(const ContestCheck &check)
{
    // Indices are sorted rather than logs, because each index also has to reach the matching entry
    // of check.checks. The call comes last in the key to give logs of equal rank a fixed order.
    std::vector<int> order(check.logs.size());
    for (int i = 0; i < int(order.size()); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const CabrilloLog &la = check.logs[a], &lb = check.logs[b];
        return std::tie(la.category, la.power, check.checks[a].rank, la.stationCall)
               < std::tie(lb.category, lb.power, check.checks[b].rank, lb.stationCall);
    });
    return order;
}

// The fields must stay in the order of kResultsHeader, and resultsHtml() names its numeric columns
// by position in this list. The declared score is claimedScore, which may come from the log itself
// and so differ from the declared points times multipliers beside it.
QStringList resultFields(const ContestCheck &check, int l)
{
    const CabrilloLog &log = check.logs[l];
    const LogCheck &c = check.checks[l];
    return {log.stationCall,
            log.category,
            log.power,
            QString::number(log.qsos.size()),
            QString::number(c.claimed.points),
            QString::number(c.claimed.multipliers),
            QString::number(c.claimedScore),
            QString::number(c.validQsos),
            QString::number(c.checked.points),
            QString::number(c.checked.multipliers),
            QString::number(c.checked.score()),
            QString::number(c.rank)};
}

// Fills the seven columns of kControlHeader for the web page. controlCsv() writes the same columns
// by itself, so a change of column has to be made in both.
QStringList controlFields(const CabrilloLog &log, const CabrilloQso &qso, const QsoCheck &c)
{
    return {log.stationCall, QString::number(qso.line), bandText(qso), dateTimeText(qso.minute), qso.call,
            verdictName(c.verdict), c.detail};
}

void appendCsvLine(QByteArray &out, const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            line += u';';
        line += csvField(fields.at(i));
    }
    line += u'\n';
    out += line.toUtf8();
}

// The product is computed in 64 bits because `points` is qint64, as in CheckTotals::score(). 120
// points and 15 multipliers give "120 points x 15 multis = 1800".
QString scoreLine(qint64 points, int multipliers)
{
    return QStringLiteral("%1 points x %2 multis = %3").arg(points).arg(multipliers).arg(points * multipliers);
}

QString categoryText(const CabrilloLog &log)
{
    QString text = log.category.isEmpty() ? QStringLiteral("catégorie non indiquée") : log.category;
    if (!log.power.isEmpty())
        text += u' ' + log.power;
    return text;
}

}

namespace VerifyReports {

QByteArray controlCsv(const ContestCheck &check)
{
    QByteArray out;
    // Starts at 1 for the header line. The reservation below is an estimate that spares repeated
    // growth; longer lines still fit, as the array can grow.
    qsizetype lines = 1;
    for (const CabrilloLog &log : check.logs)
        lines += qsizetype(log.qsos.size());
    out.reserve(lines * 72);
    appendCsvLine(out, kControlHeader.split(u';'));
    // A million lines: written field by field. Calls, bands and verdicts are
    // letters, digits and "/" (the reader lets nothing else through), so
    // only the detail needs quoting.
    qint64 day = -1;
    // The date text is rebuilt when the day changes from one QSO to the next, and carries over
    // from one log to another. Starting `day` at -1 forces the first build, since minutes from 0
    // up give a day of at least 0.
    QByteArray dayText;
    for (int l = 0; l < int(check.logs.size()); ++l) {
        const CabrilloLog &log = check.logs[l];
        const QByteArray station = log.stationCall.toLatin1();
        for (std::size_t k = 0; k < log.qsos.size(); ++k) {
            const CabrilloQso &qso = log.qsos[k];
            const QsoCheck &c = check.checks[l].qsos[k];
            if (qso.minute / 1440 != day) {
                day = qso.minute / 1440;
                dayText = QDate::fromJulianDay(day).toString(QStringLiteral("yyyy-MM-dd ")).toLatin1();
            }
            const int ofDay = int(qso.minute % 1440);
            // Digits are taken straight from the minute of the day: 754 gives 754 / 600 = 1, 12 %
            // 10 = 2, 34 / 10 = 3 and 754 % 10 = 4, so "12:34". The last digit needs no % 60, as
            // 60 is a multiple of 10. The array has no terminating zero, so it must be appended
            // with its size.
            const char time[] = {char('0' + ofDay / 600), char('0' + ofDay / 60 % 10), ':',
                                 char('0' + ofDay % 60 / 10), char('0' + ofDay % 10)};
            out += station;
            out += ';';
            out += QByteArray::number(qso.line);
            out += ';';
            out += bandText(qso).toLatin1();
            out += ';';
            out += dayText;
            out.append(time, sizeof time);
            out += ';';
            out += qso.call.toLatin1();
            out += ';';
            out += verdictName(c.verdict).toLatin1();
            out += ';';
            // The separator before the detail is already written, so an empty detail still leaves
            // seven fields on the line.
            if (!c.detail.isEmpty())
                out += csvField(c.detail).toUtf8();
            out += '\n';
        }
    }
    return out;
}

QByteArray resultsCsv(const ContestCheck &check)
{
    QByteArray out;
    appendCsvLine(out, kResultsHeader.split(u';'));
    for (int l : resultOrder(check))
        appendCsvLine(out, resultFields(check, l));
    return out;
}

QByteArray resultsHtml(const ContestCheck &check)
{
    QString page;
    page += QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Kalmorinde ZVK-HF — résultats contrôlés</title>\n"
        "<style>\nbody{font-family:sans-serif;margin:1em}\ntable{border-collapse:collapse;margin-bottom:2em}\n"
        "th,td{border:1px solid #999;padding:2px 6px}\ntd.n{text-align:right}\nth{background:#dde}\n</style>\n"
        "</head>\n<body>\n<h1>Kalmorinde ZVK-HF — résultats contrôlés</h1>\n");
    // `numeric` holds the column indices, from 0, to align right. Headers and cells all go through
    // html() here, so callers must pass raw text; text escaped beforehand would show its entities.
    const auto table = [&page](const QStringList &header, const auto &rows, const QList<int> &numeric) {
        page += QStringLiteral("<table>\n<tr>");
        for (const QString &h : header)
            page += QStringLiteral("<th>") + html(h) + QStringLiteral("</th>");
        page += QStringLiteral("</tr>\n");
        for (const QStringList &row : rows) {
            page += QStringLiteral("<tr>");
            for (qsizetype i = 0; i < row.size(); ++i)
                page += (numeric.contains(int(i)) ? QStringLiteral("<td class=\"n\">") : QStringLiteral("<td>"))
                        + html(row.at(i)) + QStringLiteral("</td>");
            page += QStringLiteral("</tr>\n");
        }
        page += QStringLiteral("</table>\n");
    };

    page += QStringLiteral("<h2>Classement</h2>\n");
    std::vector<QStringList> results;
    for (int l : resultOrder(check))
        results.push_back(resultFields(check, l));
    // Columns 0 to 2 are call, category and power; 3 to 11 are the numbers, down to the rank.
    table(kResultsHeader.split(u';'), results, {3, 4, 5, 6, 7, 8, 9, 10, 11});

    if (!check.refused.empty()) {
        page += QStringLiteral("<h2>Fichiers refusés</h2>\n");
        std::vector<QStringList> refused;
        for (const RefusedFile &file : check.refused)
            refused.push_back({file.fileName, file.reason});
        table({QStringLiteral("fichier"), QStringLiteral("raison")}, refused, {});
    }

    // Only the QSOs not validated: a contest's million valid lines are in
    // controle.csv, not in a web page.
    page += QStringLiteral("<h2>QSO non validés</h2>\n");
    // The verdict alone decides, so a unique that still scores is listed here, while a valid QSO
    // marked `noted` appears just in the participant's report.
    std::vector<QStringList> control;
    for (int l = 0; l < int(check.logs.size()); ++l) {
        const CabrilloLog &log = check.logs[l];
        for (std::size_t k = 0; k < log.qsos.size(); ++k) {
            const QsoCheck &c = check.checks[l].qsos[k];
            if (c.verdict != Verdict::Valid)
                control.push_back(controlFields(log, log.qsos[k], c));
        }
    }
    table(kControlHeader.split(u';'), control, {1});
    page += QStringLiteral("</body>\n</html>\n");
    return page.toUtf8();
}

// Builds the score summary first, then gathers the QSO lines in a separate string, whose being
// empty or not chooses the closing text.
QString participantReport(const ContestCheck &check, int l)
{
    const CabrilloLog &log = check.logs[l];
    const LogCheck &c = check.checks[l];
    QString text;
    text += QStringLiteral("Concours Kalmorinde ZVK-HF — contrôle du journal de %1\n").arg(log.stationCall);
    text += QStringLiteral("Fichier reçu : %1\n").arg(log.fileName);
    text += QStringLiteral("Catégorie : %1\n\n").arg(categoryText(log));
    text += QStringLiteral("Score déclaré  : %1 QSO, %2").arg(log.qsos.size()).arg(scoreLine(c.claimed.points, c.claimed.multipliers));
    // The line above shows the score recomputed from the QSOs as logged. The log's own figure is
    // added when it states one that differs, for example 2000 against a computed 1800.
    if (log.claimedScore && *log.claimedScore != c.claimed.score())
        text += QStringLiteral(" (CLAIMED-SCORE: %1)").arg(*log.claimedScore);
    text += u'\n';
    text += QStringLiteral("Score contrôlé : %1 QSO validés, %2\n")
                .arg(c.validQsos)
                .arg(scoreLine(c.checked.points, c.checked.multipliers));
    if (c.penaltyPoints > 0)
        text += QStringLiteral("Pénalité pour indicatifs erronés : %1 points retirés\n").arg(c.penaltyPoints);
    text += QStringLiteral("Classement : %1 en %2\n").arg(c.rank == 1 ? QStringLiteral("1er") : QStringLiteral("%1e").arg(c.rank), categoryText(log));
    // A positive offset means this log's clock was ahead of the others; the sign goes into the
    // wording, so the number is printed without it.
    if (c.clockOffset != 0)
        text += QStringLiteral("Horloge : votre journal a %1 min %2 sur les autres ; les heures ont été corrigées.\n")
                    .arg(std::abs(c.clockOffset))
                    .arg(c.clockOffset > 0 ? QStringLiteral("d'avance") : QStringLiteral("de retard"));
    text += QStringLiteral("Fenêtre de temps : %1 min. Uniques : %2.\n")
                .arg(check.options.windowMinutes)
                .arg(check.options.keepUniques ? QStringLiteral("gardés") : QStringLiteral("retirés"));

    QString listed;
    for (std::size_t k = 0; k < log.qsos.size(); ++k) {
        const QsoCheck &q = c.qsos[k];
        // A valid QSO is still listed when `noted` is set, so that the station learns its call was
        // copied wrong. It then shows as kept or removed according to `kept`, like the others.
        if (q.verdict == Verdict::Valid && !q.noted)
            continue;
        const CabrilloQso &qso = log.qsos[k];
        // The line number is put in first, then the remaining texts in a single arg() call, which
        // does not look for place markers inside the texts it inserts. The detail is appended
        // afterwards for the same reason.
        listed += QStringLiteral("Ligne %1, %2, %3, %4 : %5%6")
                      .arg(qso.line)
                      .arg(!qso.band.isEmpty()          ? qso.band + QStringLiteral(" m")
                           : qso.frequency.isEmpty() ? QStringLiteral("sans fréquence")
                                                     : qso.frequency + QStringLiteral(" kHz"),
                           dateTimeText(qso.minute), qso.call, verdictText(q.verdict),
                           q.kept ? QStringLiteral(" (gardé)") : QStringLiteral(" (retiré)"));
        if (!q.detail.isEmpty())
            listed += QStringLiteral(" — ") + q.detail;
        // These are the points and multiplier of the QSO as logged, shown whether or not it was
        // kept, so a participant can see what a removed QSO had counted for.
        listed += QStringLiteral(" ; %1 point(s)%2\n")
                      .arg(q.claimedPoints)
                      .arg(q.claimedMultiplier ? QStringLiteral(", 1 multi") : QString());
    }
    // Unreadable lines go into the same list, so a log that has one does not get the message that
    // everything was validated, even if all its QSOs are valid.
    for (const auto &[line, reason] : log.unreadableLines)
        listed += QStringLiteral("Ligne %1 : ligne QSO illisible (%2), non comptée\n").arg(line).arg(reason);
    text += u'\n';
    if (listed.isEmpty())
        text += QStringLiteral("Tous vos QSO ont été validés. Merci de votre participation !\n");
    else
        text += QStringLiteral("QSO non retenus ou signalés :\n") + listed;
    return text;
}

// Keeps the first 20 characters, in upper case, and turns whatever is not A to Z or 0 to 9 into
// "-", so a "/" in a call cannot act as a path separator: "f4abc/p" gives UBN_F4ABC-P.txt.
// Different calls can give the same name, which writeAll() resolves. The prefix and suffix must
// keep matching isCheckOutput(), or the next check of the folder would read these reports as logs.
QString participantFileName(const QString &call)
{
    QString name;
    for (QChar c : call.left(20)) {
        const QChar upper = c.toUpper();
        name += ((upper >= u'A' && upper <= u'Z') || (upper >= u'0' && upper <= u'9')) ? upper : u'-';
    }
    if (name.isEmpty())
        name = QStringLiteral("SANS-INDICATIF");
    return QStringLiteral("UBN_") + name + QStringLiteral(".txt");
}

// Returns nothing on success, else the message for the first failure. Files written before that
// failure stay in place, so the folder may then hold a mix of new and earlier results.
std::optional<QString> writeAll(const ContestCheck &check, const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder))
        return QStringLiteral("le dossier %1 n'a pas pu être créé").arg(QDir::toNativeSeparators(folder));
    const auto write = [&dir](const QString &name, const QByteArray &bytes) -> std::optional<QString> {
        const QString path = dir.filePath(name);
        // A value returned by the write is the reason it failed, and goes into the message with
        // the path.
        if (const auto reason = AtomicFile::write(path, bytes))
            return kNotWritten.arg(QDir::toNativeSeparators(path), *reason);
        return std::nullopt;
    };
    if (auto error = write(QStringLiteral("controle.csv"), controlCsv(check)))
        return error;
    if (auto error = write(QStringLiteral("resultats.csv"), resultsCsv(check)))
        return error;
    if (auto error = write(QStringLiteral("resultats.html"), resultsHtml(check)))
        return error;
    QSet<QString> taken;
    for (int l = 0; l < int(check.logs.size()); ++l) {
        const QString first = participantFileName(check.logs[l].stationCall);
        QString name = first;
        // Calls such as F4ABC/P and F4ABC-P share a file name, and the second report would
        // overwrite the first. Dropping the four characters of ".txt" and adding a number gives
        // UBN_F4ABC-P_2.txt. This cannot equal another call's first name, since
        // participantFileName() puts no "_" after the prefix.
        for (int n = 2; taken.contains(name); ++n)
            name = first.chopped(4) + u'_' + QString::number(n) + QStringLiteral(".txt");
        taken.insert(name);
        // A report per participant, thousands of them: written plainly, not
        // each forced to the disk, since a check run again rewrites them all.
        QFile file(dir.filePath(name));
        const QByteArray bytes = participantReport(check, l).toUtf8();
        // Opening, writing and flushing are tested in that order. The flush matters because QFile
        // buffers its writes: a full disk may show up there and not in write().
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
            return kNotWritten.arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    }
    return std::nullopt;
}

}
