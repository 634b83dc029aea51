/*
 * Makes up a whole contest with a known outcome, for checking a log verifier against. Stations are
 * created first, then the true QSOs, each entered in both partners' logs. Faults are then planted
 * in single lines together with the verdict they deserve, and last come the files, the expected
 * faults and the scores. The `Truth` records refer to log lines by index, so lines may be appended
 * but not removed or reordered until the files are written. A given seed repeats the same contest
 * in the same build.
 */
#include "ContestGenerator.h"

#include <QDate>

#include <algorithm>
#include <random>

namespace {

struct Prefix {
    const char *text;
    const char *continent;
};
// Prefixes whose every call district lies on one continent.
const Prefix kPrefixes[] = {{"F", "EU"},  {"G", "EU"},  {"DL", "EU"}, {"OE", "EU"}, {"ON", "EU"}, {"OK", "EU"},
                            {"SP", "EU"}, {"I", "EU"},  {"W", "NA"},  {"JA", "AS"}, {"VK", "OC"}, {"PY", "SA"}};
// Twelve prefixes. `generatedCall` and the continent lookup both take the index modulo this count,
// and they have to agree.
constexpr int kPrefixCount = int(std::size(kPrefixes));

// The contest: one day, from 06:00.
const qint64 kStart = QDate(2026, 3, 7).toJulianDay() * 1440 + 6 * 60;
// True QSOs fall between 06:00 and 17:59. Even a duplicate 89 minutes later with a clock 60
// minutes off stays on the same day.
constexpr int kLength = 12 * 60;

// One frequency for each of 80, 40, 20, 15 and 10 m. The draws of a band with `below(5)` rely on
// there being five.
const int kFrequencies[] = {3520, 7012, 14030, 21025, 28040};

// One QSO as the station's log will show it, with the judgement it should receive. `expected` and
// `kept` are separate because a unique QSO is flagged and still scores. An empty `call` marks a
// line to be left out of the file.
struct Line {
    int band = 0;          // index into kFrequencies, -1 for 160 m
    qint64 minute = 0;
    QString call;          // as logged
    QString received;      // as copied
    Verdict expected = Verdict::Valid;
    bool kept = true;      // in the truth's score
    int truthPartner = -1; // the station worked in the truth, -1 for none
};

struct Station {
    QString call;
    const char *continent;
    bool member = false;
    QString number; // what it sends
    std::vector<Line> lines;
    // In minutes, added to the times when the log is written; the lines themselves keep the true
    // time.
    int clockOffset = 0;
    bool corrupt = false;
};

int distanceOne(const QString &a, const QString &b)
{
    return oneCharacterApart(a, b);
}

// The inverse of `kStart`: whole days of 1440 minutes are the Julian day number.
QString cabrilloDate(qint64 minute)
{
    return QDate::fromJulianDay(minute / 1440).toString(QStringLiteral("yyyy-MM-dd"));
}

// The remainder within the day, split into hours and minutes with leading zeros: 845 gives "1405".
QString cabrilloTime(qint64 minute)
{
    return QStringLiteral("%1%2").arg(minute % 1440 / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// Cuts or fills the text to `width` and adds one separating space, so "F6AAA" at width 13 takes 14
// characters. The filler is 18 blanks long, which limits `width` for short texts.
QString padded(const QString &text, int width)
{
    return (text + QString(18, u' ')).left(width) + u' ';
}

// Half the logs look like this program's (fixed columns, CR LF, Windows-1252),
// the others like another logger's (single spaces, LF, UTF-8, the frequency
// to the tenth of a kHz, lower-case mode).
QByteArray cabrilloBytes(const Station &s, bool ownStyle)
{
    QString text;
    const QString end = ownStyle ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // Seven header lines are written before the first QSO. `generateContest` counts on that number
    // when it records the line of a fault.
    text += QStringLiteral("START-OF-LOG: 3.0") + end;
    text += (ownStyle ? QStringLiteral("CREATED-BY: MERIZAN 0.1.0") : QStringLiteral("CREATED-BY: AutreLog 2.3")) + end;
    text += QStringLiteral("CONTEST: KALMORINDE ZVK-HF") + end;
    text += QStringLiteral("CALLSIGN: ") + s.call + end;
    text += QStringLiteral("CATEGORY-OPERATOR: SINGLE-OP") + end;
    text += QStringLiteral("CATEGORY-POWER: LOW") + end;
    text += QStringLiteral("NAME: Jérôme Dupré") + end;
    for (const Line &l : s.lines) {
        const qint64 minute = l.minute + s.clockOffset;
        if (ownStyle) {
            // The frequency is right-aligned on five characters, so "QSO:  7012" and "QSO: 14030"
            // are both exactly 10 long.
            QString line = padded(l.band < 0 ? QStringLiteral("QSO:  1800") : QStringLiteral("QSO: %1").arg(kFrequencies[l.band], 5), 10);
            line += QStringLiteral("CW ");
            line += padded(cabrilloDate(minute), 10) + padded(cabrilloTime(minute), 4) + padded(s.call, 13);
            line += padded(QStringLiteral("599 ") + s.number, 9) + padded(QStringLiteral(" 001"), 4);
            // Width 8 leaves four characters after "599 ", enough for the numbers of up to four
            // digits; a longer exchange would be cut.
            line += padded(l.call, 13) + padded(QStringLiteral("599 ") + l.received, 8);
            text += line + end;
        } else {
            // Only %1 is replaced here, the ".3" is literal text: 7012 becomes "7012.3".
            const QString frequency = l.band < 0 ? QStringLiteral("1832.5") : QStringLiteral("%1.3").arg(kFrequencies[l.band]);
            text += QStringLiteral("QSO: %1 cw %2 %3 %4 599 %5 1 %6 599 %7")
                        .arg(frequency, cabrilloDate(minute), cabrilloTime(minute), s.call.toLower(), s.number, l.call,
                             l.received)
                    + end;
        }
    }
    text += QStringLiteral("END-OF-LOG:") + end;
    if (!ownStyle)
        return text.toUtf8();
    QByteArray bytes;
    // Characters below 256 go out as one byte of the same value, which matches Windows-1252 for
    // the accented letters used here (é is E9). Others would become a question mark.
    for (QChar c : text)
        bytes += c.unicode() < 256 ? char(c.unicode()) : '?';
    return bytes;
}

}

// Takes the prefix from the index modulo 12, then a digit from 1 to 9, then two letters, and ends
// with a check letter computed from all of these. Index 0 gives F1AAB and index 12 gives F2AAC.
// Changing just one letter or the digit also changes the check letter, so such neighbours differ
// in two places and are not mistaken for a miscopied call. Calls repeat after 12 * 9 * 676 = 73008
// indexes.
QString generatedCall(int index)
{
    const int prefix = index % kPrefixCount;
    const int digit = 1 + (index / kPrefixCount) % 9;
    const int rest = index / (kPrefixCount * 9);
    const int l1 = rest / 26 % 26, l2 = rest % 26;
    const int check = (l1 + l2 + prefix + digit) % 26;
    return QString::fromLatin1(kPrefixes[prefix].text) + QString::number(digit) + QChar(u'A' + l1) + QChar(u'A' + l2)
           + QChar(u'A' + check);
}

GeneratedContest generateContest(int stationCount, int qsosPerStation, unsigned seed, const ContestFaults &faults)
{
    std::mt19937 random(seed);
    // Draws from 0 to n - 1; `n` must be above zero, so a contest needs at least one station.
    const auto below = [&random](int n) { return int(random() % unsigned(n)); };

    std::vector<Station> stations(stationCount);
    GeneratedContest contest;
    for (int i = 0; i < stationCount; ++i) {
        Station &s = stations[i];
        s.call = generatedCall(i);
        s.continent = kPrefixes[i % kPrefixCount].continent;
        // Two stations in three are members, with the number 100 + i; the others send NM. Station
        // 1 enters the member list as "G1AAC;101;Op1;".
        s.member = i % 3 != 0;
        s.number = s.member ? QString::number(100 + i) : QStringLiteral("NM");
        if (s.member)
            contest.memberList += s.call + u';' + s.number + QStringLiteral(";Op") + QString::number(i) + QStringLiteral(";\n");
    }

    // The truth: pairs of stations on a band, each pair and band once.
    struct Truth {
        int a, b, band;
        qint64 minute;
        int lineA = -1, lineB = -1;
    };
    std::vector<Truth> truth;
    std::set<std::tuple<int, int, int>> worked;
    // Halved because each true QSO fills a line in two logs: 10 stations with 8 QSOs each need 40.
    const int wanted = stationCount * qsosPerStation / 2;
    // The cap on tries ends the loop when few free pairs are left. Three stations have only 3
    // pairs on 5 bands, 15 QSOs, however many are wanted; the contest is then smaller.
    for (int tries = 0; int(truth.size()) < wanted && tries < wanted * 20; ++tries) {
        const int a = below(stationCount), b = below(stationCount), band = below(5);
        // The smaller index comes first in the key, so A working B and B working A count as the
        // same contact.
        if (a == b || !worked.insert({std::min(a, b), std::max(a, b), band}).second)
            continue;
        truth.push_back({a, b, band, kStart + below(kLength)});
    }
    for (Truth &t : truth) {
        Station &a = stations[t.a], &b = stations[t.b];
        // Kept as an index and not a pointer, because later additions may move the vector's
        // contents.
        t.lineA = int(a.lines.size());
        a.lines.push_back({t.band, t.minute, b.call, b.number, Verdict::Valid, true, t.b});
        t.lineB = int(b.lines.size());
        b.lines.push_back({t.band, t.minute, a.call, a.number, Verdict::Valid, true, t.a});
    }

    // Each fault on a QSO nobody touched yet, between stations that send a log.
    for (int n = 0; n < faults.corruptFiles; ++n)
        stations[below(stationCount)].corrupt = true;
    // Set up after the corrupt stations are drawn, since `pickQso` must avoid them: a fault in a
    // log that cannot be read could never be found.
    std::vector<bool> touched(truth.size(), false);
    // Picks an untouched true QSO and reserves it, so no QSO gets two faults. Gives up with null
    // after 1000 draws, and the callers then stop planting that fault. The pointer stays valid
    // because `truth` no longer grows.
    const auto pickQso = [&]() -> Truth * {
        for (int tries = 0; tries < 1000; ++tries) {
            const int k = below(int(truth.size()));
            if (!touched[k] && !stations[truth[k].a].corrupt && !stations[truth[k].b].corrupt) {
                touched[k] = true;
                return &truth[k];
            }
        }
        return nullptr;
    };
    std::set<QString> calls;
    for (const Station &s : stations)
        calls.insert(s.call);
    for (int n = 0; n < faults.bustedCalls; ++n) {
        Truth *t = pickQso();
        if (!t)
            break;
        // Only this side's line is altered; the partner logged the contact properly and keeps a
        // valid QSO.
        Line &line = stations[t->a].lines[t->lineA];
        // A wrong letter that makes no other station's call one character away.
        for (int tries = 0; tries < 100; ++tries) {
            QString busted = line.call;
            // One of the two letters before the check letter: position 2 or 3 in "F1AAB".
            const int at = busted.size() - 3 + below(2);
            // A shift of 1 to 25 within the alphabet, so the letter never stays the same.
            busted[at] = QChar(u'A' + (busted.at(at).unicode() - u'A' + 1 + below(25)) % 26);
            const bool ambiguous = std::any_of(calls.begin(), calls.end(), [&](const QString &c) {
                return c != line.call && (c == busted || distanceOne(c, busted));
            });
            if (!ambiguous) {
                line.call = busted;
                break;
            }
        }
        line.expected = Verdict::BustedCall;
        line.kept = false;
    }
    for (int n = 0; n < faults.wrongNumbers; ++n) {
        Truth *t = pickQso();
        if (!t)
            break;
        Line &line = stations[t->a].lines[t->lineA];
        // A member's 101 becomes 1101, which is still four digits and fits the column. A
        // non-member, who sends NM, is logged with a number instead.
        line.received = stations[t->b].member ? QString::number(stations[t->b].number.toInt() + 1000) : QStringLiteral("4321");
        line.expected = Verdict::BustedExchange;
        line.kept = false;
    }
    for (int n = 0; n < faults.missingQsos; ++n) {
        Truth *t = pickQso();
        if (!t)
            break;
        // Emptied and not erased, because erasing would shift the line indexes that `truth` holds.
        stations[t->b].lines[t->lineB].call.clear(); // left out when written
        Line &line = stations[t->a].lines[t->lineA];
        line.expected = Verdict::Nil;
        line.kept = false;
    }
    for (int n = 0; n < faults.duplicates; ++n) {
        Truth *t = pickQso();
        if (!t)
            break;
        Station &a = stations[t->a];
        // A copy, so the original line stays valid and only the repeat loses its points.
        Line again = a.lines[t->lineA];
        // 30 to 89 minutes later, so sorting by time puts the repeat after the original.
        again.minute += 30 + below(60);
        again.expected = Verdict::Duplicate;
        again.kept = false;
        a.lines.push_back(again);
    }
    for (int n = 0; n < faults.uniques; ++n) {
        Station &a = stations[below(stationCount)];
        if (a.corrupt)
            continue;
        // ZS6 is not among the prefixes above, so no generated station has such a call and no log
        // can confirm the contact.
        const QString call = QStringLiteral("ZS6") + QChar(u'A' + below(26)) + QChar(u'A' + below(26)) + QChar(u'A' + below(26));
        if (calls.count(call))
            continue;
        calls.insert(call);
        // Still scores: without a partner it counts as a non-member in Africa, where no generated
        // station lies, hence 2 points.
        a.lines.push_back({below(5), kStart + below(kLength), call, QStringLiteral("NM"), Verdict::Unique, true, -1});
    }
    for (int n = 0; n < faults.outOfBand; ++n) {
        Station &a = stations[below(stationCount)];
        if (a.corrupt)
            continue;
        const int other = below(stationCount);
        if (&stations[other] == &a)
            continue;
        // Band -1 makes `cabrilloBytes` write a 160 m frequency. The line earns nothing, and the
        // station named in it has no matching entry.
        a.lines.push_back({-1, kStart + below(kLength), stations[other].call, stations[other].number, Verdict::OutOfBand,
                           false, -1});
    }
    for (int n = 0; n < faults.clockOffsets; ++n) {
        Station &s = stations[below(stationCount)];
        // 15 to 60 minutes, fast or slow. It shifts all the station's written times together, so
        // their order does not change.
        s.clockOffset = (15 + below(46)) * (below(2) ? 1 : -1);
    }

    // The files, each log in time order.
    for (int i = 0; i < stationCount; ++i) {
        Station &s = stations[i];
        // From here on the indexes in `truth` no longer hold; the erasing and sorting must come
        // after the last fault is planted.
        std::erase_if(s.lines, [](const Line &l) { return l.call.isEmpty(); });
        std::stable_sort(s.lines.begin(), s.lines.end(), [](const Line &x, const Line &y) { return x.minute < y.minute; });
        GeneratedContest::File file;
        // A slash in a call would make a folder of the file name. Even-numbered stations get .CBR
        // and this program's style, odd ones .log and the other style.
        file.name = QString(s.call).replace(u'/', u'-') + (i % 2 ? QStringLiteral(".log") : QStringLiteral(".CBR"));
        if (s.corrupt) {
            file.bytes = i % 2 ? QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) : QByteArray("Bonjour, voici mon log en pièce jointe.\n");
            contest.refusedFiles.insert(file.name);
            contest.files.push_back(file);
            // A refused file gets no score, faults or clock offset. Its partners' lines stay valid
            // and keep their points.
            continue;
        }
        file.bytes = cabrilloBytes(s, i % 2 == 0);
        contest.files.push_back(file);
        if (s.clockOffset)
            contest.clockOffset[s.call] = s.clockOffset;

        // The rules on the truth: a valid QSO with a member is 5 points on
        // the station's continent and 10 elsewhere, with a non-member 1 and
        // 2, and each member QSO is a multiplier (each pair once per band).
        qint64 points = 0;
        int multipliers = 0;
        for (int k = 0; k < int(s.lines.size()); ++k) {
            const Line &l = s.lines[k];
            const int lineNumber = 8 + k; // after the seven header lines
            if (l.expected != Verdict::Valid)
                contest.faults[{s.call, lineNumber}] = l.expected;
            if (!l.kept)
                continue;
            const bool member = l.truthPartner >= 0 && stations[l.truthPartner].member;
            const char *continent = l.truthPartner >= 0 ? stations[l.truthPartner].continent : "AF";
            const bool same = qstrcmp(continent, s.continent) == 0;
            points += member ? (same ? 5 : 10) : (same ? 1 : 2);
            multipliers += member;
        }
        // Points times multipliers: three members on the same continent and one distant non-member
        // give (15 + 2) * 3 = 51. A log without a member contact scores 0.
        contest.expectedScore[s.call] = points * multipliers;
    }
    return contest;
}
