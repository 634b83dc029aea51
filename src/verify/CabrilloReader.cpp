#include "CabrilloReader.h"

#include "files/Cp1252.h"
#include "rules/MemberDatabase.h"
#include "rules/QsoScorer.h"

#include <QDate>
#include <QStringDecoder>

#include <array>
#include <tuple>

namespace {

const QString kNotCabrillo = QStringLiteral("pas un journal Cabrillo (la ligne START-OF-LOG: manque en tête)");
const QString kBinary = QStringLiteral("fichier binaire, pas un journal Cabrillo");
const QString kNoCall = QStringLiteral("indicatif de la station absent (ligne CALLSIGN:)");
const QString kBadCall = QStringLiteral("indicatif de la station illisible (ligne CALLSIGN: %1)");
const QString kTooBig = QStringLiteral("fichier trop gros (%1 octets, au plus %2)");
const QString kTooManyQsos = QStringLiteral("trop de QSO (plus de %1)");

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

bool isFrequency(QStringView text)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return allDigits(text);
    return allDigits(text.left(dot)) && (dot + 1 == text.size() || allDigits(text.mid(dot + 1)));
}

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
    return d.toJulianDay() * 1440 + hours * 60 + minutes;
}

QList<QStringView> tokens(QStringView text)
{
    QList<QStringView> parts;
    qsizetype i = 0;
    while (i < text.size()) {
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

// A call as the logs compare it; nothing when the text cannot be one.
std::optional<QString> callOf(QStringView token)
{
    QString call = token.toString().toUpper();
    if (!isPlausibleCall(call))
        return std::nullopt;
    return call;
}

// A call has letters and digits; a report ("599", "5NN"), a serial or a
// member number ("1234", "NM", "DCD") is not one.
bool looksLikeCall(QStringView token)
{
    bool letter = false;
    bool digit = false;
    for (QChar c : token) {
        letter = letter || c.isLetter();
        digit = digit || c.isDigit();
    }
    const bool report = token.size() == 3 && token.at(0).isDigit()
                        && (token.at(1).isDigit() || token.at(1).toUpper() == u'N')
                        && (token.at(2).isDigit() || token.at(2).toUpper() == u'N');
    return letter && digit && !report && isPlausibleCall(token.toString().toUpper());
}

// The fields of one QSO line after "QSO:"; nothing, with the reason, when
// they do not make a QSO.
std::optional<CabrilloQso> parseQso(QStringView rest, int lineNumber, QString &reason)
{
    QList<QStringView> t = tokens(rest);
    CabrilloQso qso;
    qso.line = lineNumber;
    qsizetype i = 0;
    // This program leaves the frequency blank for a band it does not know.
    if (i < t.size() && isFrequency(t.at(i)))
        qso.frequency = t.at(i++).left(12).toString();
    // The mode; some loggers leave it out.
    if (i < t.size() && !minuteOf(t.at(i), QStringLiteral("0000")))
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
    const QList<QStringView> r = t.mid(i);
    if (r.size() < 5) {
        reason = QStringLiteral("échange incomplet");
        return std::nullopt;
    }
    // The fields after the call may hold "Liste Rouge" in two words.
    const auto from = [&r](qsizetype k) {
        if (k >= r.size())
            return QStringView();
        return QStringView(r.at(k).data(), r.last().data() + r.last().size() - r.at(k).data());
    };
    QStringView sent, call, received;
    if (r.size() >= 6 && looksLikeCall(r.at(4)) && !looksLikeCall(r.at(3))) {
        sent = r.at(2);
        call = r.at(4);
        received = from(6);
    } else if (looksLikeCall(r.at(3))) {
        call = r.at(3);
        received = from(5);
    } else if (r.size() >= 7) {
        sent = r.at(2);
        call = r.at(4);
        received = from(6);
    } else {
        reason = QStringLiteral("échange illisible");
        return std::nullopt;
    }
    const std::optional<QString> own = callOf(r.at(0));
    const std::optional<QString> worked = callOf(call);
    if (!own || !worked) {
        reason = QStringLiteral("indicatif illisible");
        return std::nullopt;
    }
    qso.ownCall = *own;
    qso.call = *worked;
    qso.sentExchange = normaliseExchange(sent);
    qso.receivedExchange = normaliseExchange(received);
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
    if (whole.size() > 7)
        return {};
    const int khz = number(whole);
    static const std::array<std::tuple<int, int, const char *>, 5> bands = {{
        {3500, 3800, "80"}, {7000, 7200, "40"}, {14000, 14350, "20"}, {21000, 21450, "15"}, {28000, 29700, "10"},
    }};
    for (const auto &[low, high, name] : bands) {
        if (khz >= low && khz <= high)
            return QString::fromLatin1(name);
    }
    return {};
}

std::variant<CabrilloLog, QString> readCabrillo(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.size() > kMaxLogBytes)
        return kTooBig.arg(bytes.size()).arg(kMaxLogBytes);
    if (bytes.contains('\0'))
        return kBinary;
    const QString text = decodeText(bytes);
    CabrilloLog log;
    log.fileName = fileName;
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
        const qsizetype colon = line.indexOf(u':');
        const QString tag = colon < 0 ? QString() : line.left(colon).trimmed().toString().toUpper();
        const QStringView value = colon < 0 ? QStringView() : line.mid(colon + 1).trimmed();
        if (!started) {
            if (tag != QLatin1String("START-OF-LOG"))
                return kNotCabrillo;
            started = true;
            continue;
        }
        if (tag == QLatin1String("END-OF-LOG"))
            break;
        if (tag == QLatin1String("QSO")) {
            if (int(log.qsos.size()) >= kMaxLogQsos)
                return kTooManyQsos.arg(kMaxLogQsos);
            QString reason;
            std::optional<CabrilloQso> qso = parseQso(value, lineNumber, reason);
            if (qso) {
                // Every QSO of a log shares the texts it repeats.
                if (!log.qsos.empty()) {
                    const CabrilloQso &previous = log.qsos.back();
                    if (qso->ownCall == previous.ownCall)
                        qso->ownCall = previous.ownCall;
                    if (qso->sentExchange == previous.sentExchange)
                        qso->sentExchange = previous.sentExchange;
                }
                log.qsos.push_back(std::move(*qso));
            } else {
                log.unreadableLines.emplace_back(lineNumber, reason);
            }
        } else if (tag == QLatin1String("CALLSIGN")) {
            const QString call = value.toString().toUpper();
            if (!isPlausibleCall(call))
                return call.isEmpty() ? kNoCall : kBadCall.arg(call.left(kMaxCallLength));
            log.callsign = call;
            log.stationCall = call.endsWith(QLatin1String("/QRP")) ? call.chopped(4) : call;
            haveCall = true;
        } else if (tag == QLatin1String("CATEGORY-OPERATOR")) {
            if (log.category != QLatin1String("SWL"))
                log.category = headerWord(value);
        } else if (tag == QLatin1String("CATEGORY-TRANSMITTER")) {
            if (value.compare(QLatin1String("SWL"), Qt::CaseInsensitive) == 0)
                log.category = QStringLiteral("SWL");
        } else if (tag == QLatin1String("CATEGORY-POWER")) {
            log.power = headerWord(value);
        } else if (tag == QLatin1String("CLAIMED-SCORE")) {
            bool ok = false;
            const qint64 score = value.toLongLong(&ok);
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
