/*
 * Turns the bytes of one received Cabrillo report into a CabrilloLog, or into a French sentence
 * saying why the file is refused. readCabrillo decodes the bytes, walks the lines and dispatches
 * on the tag before the colon; QSO lines go to parseQso, which splits them into views of the
 * decoded text and works out which optional fields are present. A bad QSO line is noted in
 * unreadableLines and reading goes on, while a missing start line, an unusable station call or too
 * many QSOs refuses the whole file. Calls and exchanges are normalised here, so that logs can be
 * compared by plain equality.
 */
#include "CabrilloReader.h"

#include "files/Cp1252.h"
#include "rules/MemberDatabase.h"
#include "rules/QsoScorer.h"

#include <QDate>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <array>
#include <tuple>

namespace {

const QString kNotCabrillo = QStringLiteral("pas un journal Cabrillo (la ligne START-OF-LOG: manque en tête)");
const QString kBinary = QStringLiteral("fichier binaire, pas un journal Cabrillo");
const QString kNoCall = QStringLiteral("indicatif de la station absent (ligne CALLSIGN:)");
const QString kBadCall = QStringLiteral("indicatif de la station illisible (ligne CALLSIGN: %1)");
const QString kTooBig = QStringLiteral("fichier trop gros (%1 octets, au plus %2)");
const QString kTooManyQsos = QStringLiteral("trop de QSO (plus de %1)");

// UTF-8 is tried first, as accented Windows-1252 text is rarely valid UTF-8: an "é" stored as the
// single byte E9 before an ASCII letter is an error there. Stateless makes a sequence cut off at
// the end of the file an error too. decode() works lazily, so hasError() means something only
// after its result has been turned into the QString.
QString decodeText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    return Cp1252::decode(view.data(), view.size());
}

// ASCII digits only, unlike QChar::isDigit, because number() subtracts '0' from the code; an empty
// text is refused.
bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// "7012", "7012." and "7012.5" pass; ".5", "7.0.1" and an empty text do not.
bool isFrequency(QStringView text)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return allDigits(text);
    return allDigits(text.left(dot)) && (dot + 1 == text.size() || allDigits(text.mid(dot + 1)));
}

// Needs a text that allDigits accepts and has no overflow check; the callers pass at most seven
// digits, so 9999999 is the largest result.
int number(QStringView digits)
{
    int value = 0;
    for (QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

// "2026-03-05" or "20260305", and "1405" or "14:05".
std::optional<qint64> minuteOf(QStringView date, QStringView time)
{
    int year = 0, month = 0, day = 0;
    if (date.size() == 10 && date.at(4) == u'-' && date.at(7) == u'-' && allDigits(date.left(4))
        && allDigits(date.mid(5, 2)) && allDigits(date.mid(8, 2))) {
        year = number(date.left(4));
        month = number(date.mid(5, 2));
        day = number(date.mid(8, 2));
    } else if (date.size() == 8 && allDigits(date)) {
        year = number(date.left(4));
        month = number(date.mid(4, 2));
        day = number(date.mid(6, 2));
    } else {
        return std::nullopt;
    }
    // QDate refuses days the calendar lacks, such as 2026-02-30, which the digit tests let
    // through.
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    int hours = 0, minutes = 0;
    if (time.size() == 4 && allDigits(time)) {
        hours = number(time.left(2));
        minutes = number(time.mid(2));
    } else if (time.size() == 5 && time.at(2) == u':' && allDigits(time.left(2)) && allDigits(time.mid(3))) {
        hours = number(time.left(2));
        minutes = number(time.mid(3));
    } else {
        return std::nullopt;
    }
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    // toJulianDay() is 64 bits wide and keeps the product so: 2026-03-05 14:05 is day 2461105,
    // hence 2461105 * 1440 + 845 = 3543992045, beyond a 32-bit int. Counting minutes this way lets
    // times on both sides of midnight be subtracted.
    return d.toJulianDay() * 1440 + hours * 60 + minutes;
}

// A QSO line has a dozen fields; more than this is no QSO line.
constexpr int kMostTokens = 24;
using Tokens = QVarLengthArray<QStringView, kMostTokens>;

// The parts are views into the text, which must outlive them. Stopping at kMostTokens keeps the
// array in its inline storage; whatever follows on the line is left out.
Tokens tokens(QStringView text)
{
    Tokens parts;
    qsizetype i = 0;
    while (i < text.size() && parts.size() < kMostTokens) {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !text.at(i).isSpace())
            ++i;
        if (i > start)
            parts.append(text.mid(start, i - start));
    }
    return parts;
}

char16_t upperAscii(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? char16_t(u - u'a' + u'A') : u;
}

bool isCallCharacter(char16_t u)
{
    return (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'/';
}

// A call as the logs compare it, upper case; nothing when the text cannot
// be one. The call of the previous QSO is shared when it is the same.
std::optional<QString> callOf(QStringView token, const QString *previous)
{
    if (token.isEmpty() || token.size() > kMaxCallLength)
        return std::nullopt;
    for (QChar c : token) {
        if (!isCallCharacter(upperAscii(c)))
            return std::nullopt;
    }
    if (previous && previous->compare(token, Qt::CaseInsensitive) == 0)
        return *previous;
    QString call(token.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < token.size(); ++i)
        call[i] = QChar(upperAscii(token.at(i)));
    return call;
}

// A category or power class: upper-case letters, digits and "-", as
// Cabrillo writes them, so that what a file holds cannot reach the result
// files as anything else.
QString headerWord(QStringView value)
{
    QString word;
    for (QChar c : value) {
        const QChar upper = c.toUpper();
        if ((upper >= u'A' && upper <= u'Z') || (upper >= u'0' && upper <= u'9') || upper == u'-')
            word += upper;
        if (word.size() == 20)
            break;
    }
    return word;
}

// A call has letters and digits; a report ("599", "5NN"), a serial or a
// member number ("1234", "NM", "DCD") is not one.
bool looksLikeCall(QStringView token)
{
    if (token.isEmpty() || token.size() > kMaxCallLength)
        return false;
    bool letter = false;
    bool digit = false;
    for (QChar c : token) {
        const char16_t u = upperAscii(c);
        if (!isCallCharacter(u))
            return false;
        letter = letter || (u >= u'A' && u <= u'Z');
        digit = digit || (u >= u'0' && u <= u'9');
    }
    // Catches three-character texts such as "5NN" or "59N", which hold both a letter and a digit
    // and would otherwise count as calls.
    const bool report = token.size() == 3 && token.at(0).isDigit()
                        && (token.at(1).isDigit() || upperAscii(token.at(1)) == u'N')
                        && (token.at(2).isDigit() || upperAscii(token.at(2)) == u'N');
    return letter && digit && !report;
}

// The member number of the previous QSO when it is written the same, so
// that a log's QSOs share their texts.
QString exchangeOf(QStringView text, const QString *previous)
{
    if (text == QLatin1String("NM"))
        return kNonMember;
    // The previous value is already normalised, so a text equal to it would normalise to the same
    // value, and the copy shares its storage.
    if (previous && !text.isEmpty() && *previous == text)
        return *previous;
    return normaliseExchange(text);
}

// The fields of one QSO line after "QSO:"; nothing, with the reason, when
// they do not make a QSO.
std::optional<CabrilloQso> parseQso(QStringView rest, int lineNumber, const CabrilloQso *previous, QString &reason)
{
    const Tokens t = tokens(rest);
    CabrilloQso qso;
    qso.line = lineNumber;
    // i steps past the optional leading fields. A word that minuteOf accepts with the dummy time
    // 0000 is the date; anything else there is taken for the mode. "7012 CW 2026-03-05 1405"
    // leaves i at 2, and with CW left out at 1.
    qsizetype i = 0;
    // This program leaves the frequency blank for a band it does not know.
    if (i < t.size() && isFrequency(t.at(i))) {
        const QStringView frequency = t.at(i++).left(12);
        qso.frequency = previous && previous->frequency == frequency ? previous->frequency : frequency.toString();
    }
    // The mode; some loggers leave it out.
    if (i < t.size() && !minuteOf(t.at(i), u"0000"))
        ++i;
    if (i + 2 > t.size()) {
        reason = QStringLiteral("date et heure absentes");
        return std::nullopt;
    }
    const std::optional<qint64> minute = minuteOf(t.at(i), t.at(i + 1));
    if (!minute) {
        reason = QStringLiteral("date ou heure illisible (%1 %2)").arg(t.at(i), t.at(i + 1));
        return std::nullopt;
    }
    qso.minute = *minute;
    i += 2;
    // Own call, report and number sent, serial, call, report and number
    // received. An empty member number leaves its field out, on either side.
    const qsizetype n = t.size() - i;
    // Positions from the own call: 0 own call, 1 report, 2 number sent, 3 serial, 4 call, 5
    // report, 6 number received. With the number sent left out the later ones move down by one, so
    // the call sits at 3; five fields remain when both numbers are missing.
    const auto r = [&t, i](qsizetype k) { return t.at(i + k); };
    if (n < 5) {
        reason = QStringLiteral("échange incomplet");
        return std::nullopt;
    }
    // The fields after the call may hold "Liste Rouge" in two words.
    const auto from = [&](qsizetype k) {
        if (k >= n)
            return QStringView();
        // The tokens view one line, so the span from field k to the end of the last one is pointer
        // arithmetic. "Liste Rouge" comes back with its space, which normaliseExchange drops
        // before it looks for "LIST".
        return QStringView(r(k).data(), t.last().data() + t.last().size() - r(k).data());
    };
    QStringView sent, call, received;
    if (n >= 6 && looksLikeCall(r(4)) && !looksLikeCall(r(3))) {
        // A call at 4 and none at 3 is the full layout. The number received may still be absent: n
        // is then 6 and from(6) is empty.
        sent = r(2);
        call = r(4);
        received = from(6);
    } else if (looksLikeCall(r(3))) {
        call = r(3);
        received = from(5);
    } else if (n >= 7) {
        // Neither place looks like a call, for instance because it was logged without a digit.
        // With seven fields the full layout is assumed, and callOf still checks the characters.
        sent = r(2);
        call = r(4);
        received = from(6);
    } else {
        reason = QStringLiteral("échange illisible");
        return std::nullopt;
    }
    const std::optional<QString> own = callOf(r(0), previous ? &previous->ownCall : nullptr);
    const std::optional<QString> worked = callOf(call, nullptr);
    if (!own || !worked) {
        reason = QStringLiteral("indicatif illisible");
        return std::nullopt;
    }
    qso.ownCall = *own;
    qso.call = *worked;
    qso.sentExchange = exchangeOf(sent, previous ? &previous->sentExchange : nullptr);
    qso.receivedExchange = exchangeOf(received, nullptr);
    // A blank frequency gives an empty band; the QSO is still returned, and ContestVerifier marks
    // it out of band.
    qso.band = bandOfFrequency(qso.frequency);
    return qso;
}

}

bool isPlausibleCall(QStringView call)
{
    if (call.isEmpty() || call.size() > kMaxCallLength)
        return false;
    for (QChar c : call) {
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/'))
            return false;
    }
    return true;
}

QString normaliseExchange(QStringView text)
{
    QString value;
    // Letters and digits only: the number ends up in the result files.
    for (QChar c : text) {
        const QChar upper = c.toUpper();
        if ((upper >= u'A' && upper <= u'Z') || (upper >= u'0' && upper <= u'9'))
            value += upper;
    }
    if (value.startsWith(QLatin1String("LIST")))
        return kListeRouge;
    value.truncate(kMaxExchangeLength);
    if (allDigits(value)) {
        qsizetype zeros = 0;
        // Stopping at the last digit turns "0042" into "42" and "0000" into "0", not into an empty
        // text that would read as nothing received. Numbers with a letter keep their zeros.
        while (zeros + 1 < value.size() && value.at(zeros) == u'0')
            ++zeros;
        value.remove(0, zeros);
    }
    return value;
}

QString bandOfFrequency(QStringView kilohertz)
{
    if (!isFrequency(kilohertz))
        return {};
    const qsizetype dot = kilohertz.indexOf(u'.');
    const QStringView whole = dot < 0 ? kilohertz : kilohertz.left(dot);
    // Whole kilohertz decide, so "14350.5" still counts as 20. The length limit keeps number()
    // from overflowing.
    if (whole.size() > 7)
        return {};
    const int khz = number(whole);
    static const std::array<std::tuple<int, int, QString>, 5> bands = {{
        {3500, 3800, QStringLiteral("80")},
        {7000, 7200, QStringLiteral("40")},
        {14000, 14350, QStringLiteral("20")},
        {21000, 21450, QStringLiteral("15")},
        {28000, 29700, QStringLiteral("10")},
    }};
    for (const auto &[low, high, name] : bands) {
        if (khz >= low && khz <= high)
            return name;
    }
    return {};
}

std::variant<CabrilloLog, QString> readCabrillo(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.size() > kMaxLogBytes)
        return kTooBig.arg(bytes.size()).arg(kMaxLogBytes);
    // UTF-16 text is refused here too, as its ASCII characters carry a zero byte.
    if (bytes.contains('\0'))
        return kBinary;
    const QString text = decodeText(bytes);
    CabrilloLog log;
    log.fileName = fileName;
    // A QSO line is some eighty bytes.
    log.qsos.reserve(std::min<qsizetype>(bytes.size() / 80 + 1, kMaxLogQsos));
    bool started = false;
    bool haveCall = false;
    int lineNumber = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(u'\n', pos);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(pos, end - pos);
        pos = end + 1;
        // Counted before blank and overlong lines are skipped, so the numbers reported match the
        // file as an editor shows it.
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (line.size() > kMaxLineLength) {
            if (!started)
                return kNotCabrillo;
            log.unreadableLines.emplace_back(lineNumber, QStringLiteral("ligne trop longue"));
            continue;
        }
        // A line without a colon gets an empty tag, so it refuses the file in first place and is
        // passed over later.
        const qsizetype colon = line.indexOf(u':');
        const QStringView tagText = colon < 0 ? QStringView() : line.left(colon).trimmed();
        const auto tag = [tagText](const char *name) {
            return tagText.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        const QStringView value = colon < 0 ? QStringView() : line.mid(colon + 1).trimmed();
        if (!started) {
            if (!tag("START-OF-LOG"))
                return kNotCabrillo;
            started = true;
            continue;
        }
        if (tag("END-OF-LOG"))
            break;
        if (tag("QSO")) {
            if (int(log.qsos.size()) >= kMaxLogQsos)
                return kTooManyQsos.arg(kMaxLogQsos);
            QString reason;
            // Every QSO of a log shares the texts it repeats with the one before.
            std::optional<CabrilloQso> qso =
                parseQso(value, lineNumber, log.qsos.empty() ? nullptr : &log.qsos.back(), reason);
            if (qso) {
                log.qsos.push_back(std::move(*qso));
            } else {
                log.unreadableLines.emplace_back(lineNumber, reason);
            }
        } else if (tag("CALLSIGN")) {
            const QString call = value.toString().toUpper();
            if (!isPlausibleCall(call))
                return call.isEmpty() ? kNoCall : kBadCall.arg(call.left(kMaxCallLength));
            log.callsign = call;
            log.stationCall = call.endsWith(QLatin1String("/QRP")) ? call.chopped(4) : call;
            haveCall = true;
        } else if (tag("CATEGORY-OPERATOR")) {
            // SWL, once set by CATEGORY-TRANSMITTER, stands whichever of the two lines comes
            // first.
            if (log.category != QLatin1String("SWL"))
                log.category = headerWord(value);
        } else if (tag("CATEGORY-TRANSMITTER")) {
            if (value.compare(QLatin1String("SWL"), Qt::CaseInsensitive) == 0)
                log.category = QStringLiteral("SWL");
        } else if (tag("CATEGORY-POWER")) {
            log.power = headerWord(value);
        } else if (tag("CLAIMED-SCORE")) {
            bool ok = false;
            const qint64 score = value.toLongLong(&ok);
            // An unreadable score stays unset, and the verifier then uses the one it computes.
            if (ok)
                log.claimedScore = score;
        }
    }
    if (!started)
        return kNotCabrillo;
    if (!haveCall)
        return kNoCall;
    return log;
}
