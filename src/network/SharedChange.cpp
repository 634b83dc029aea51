/*
 * Turns a log row into the JSON text stored on the server and back, and orders QSOs by minute. One
 * table of columns and names drives isCarried(), carried(), encode() and decode(), so a field
 * added there is handled by all four. The names are stored in the records: renaming one makes
 * decode() read that field of older records as empty.
 */
#include "SharedChange.h"

#include "model/LogFormatSettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <limits>
#include <utility>

namespace {

// Field names of the record, by column.
const std::pair<int, QString> kFields[] = {
    {ColDate, QStringLiteral("date")},
    {ColTime, QStringLiteral("heure")},
    {ColBand, QStringLiteral("bande")},
    {ColCall, QStringLiteral("indicatif")},
    {ColMember, QStringLiteral("zvk")},
    {ColRstReceived, QStringLiteral("rstr")},
    {ColRstSent, QStringLiteral("rsts")},
    {ColFirstName, QStringLiteral("prenom")},
};

}

namespace SharedRecord {

bool isCarried(int col)
{
    for (const auto &field : kFields)
        if (field.first == col)
            return true;
    return false;
}

// Columns outside the table stay empty in the copy.
LogModel::Row carried(const LogModel::Row &row)
{
    LogModel::Row kept;
    for (const auto &field : kFields)
        kept[size_t(field.first)] = row[size_t(field.first)];
    return kept;
}

QString encode(const LogModel::Row &row)
{
    QJsonObject object;
    for (const auto &[col, name] : kFields)
        object.insert(name, row[size_t(col)]);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON object gives nothing, and one bad field rejects the whole record.
std::optional<LogModel::Row> decode(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    LogModel::Row row;
    for (const auto &[col, name] : kFields) {
        const QJsonValue value = object.value(name);
        // A missing field is accepted and read as empty; a number or null is not.
        if (!value.isString() && !value.isUndefined())
            return std::nullopt;
        const QString cell = value.toString();
        if (cell.size() > kMaxFieldLength || cell.contains(u'\n') || cell.contains(u'\r'))
            return std::nullopt;
        row[size_t(col)] = cell;
    }
    return row;
}

}

QsoOrder QsoOrder::of(const LogModel::Row &row, qint64 firstSeq)
{
    QsoOrder order;
    order.firstSeq = firstSeq;
    const auto date = LogFormatSettings::parseDate(row[ColDate]);
    const auto time = LogFormatSettings::parseTime(row[ColTime]);
    // Seconds are dropped: 00:01 on 2 January 1970 gives 86460 / 60 = 1441. Without a readable
    // date and time, minute keeps its initial value.
    if (date && time)
        order.minute = QDateTime(*date, QTime(time->hour(), time->minute()), Qt::UTC).toSecsSinceEpoch() / 60;
    return order;
}

bool QsoOrder::operator<(const QsoOrder &other) const
{
    if (minute != other.minute)
        return minute < other.minute;
    // Not yet numbered: after every QSO of the minute that is.
    const auto numbered = [](qint64 seq) { return seq > 0 ? seq : std::numeric_limits<qint64>::max(); };
    // In the same minute, number 12 comes before 0, which counts as the largest value; two
    // unnumbered QSOs rank equal.
    return numbered(firstSeq) < numbered(other.firstSeq);
}
