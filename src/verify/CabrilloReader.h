#pragma once

#include "CabrilloLog.h"

#include <QByteArray>
#include <QString>

#include <variant>

// What the committee accepts from one station. A report bigger than this is
// refused rather than read: no logger of this contest writes one, and the
// check of the whole contest must not stall on a stray file.
inline constexpr qint64 kMaxLogBytes = 4 * 1024 * 1024;
inline constexpr int kMaxLogQsos = 20000;
// Longer lines are no QSO lines; they are skipped unread.
inline constexpr int kMaxLineLength = 512;
// A call of more characters is no call.
inline constexpr int kMaxCallLength = 20;
// A member number is four characters; room for what other loggers add.
inline constexpr int kMaxExchangeLength = 8;

// Reads a Cabrillo 3.0 report, from this program or from another logger:
// UTF-8 or Windows-1252, CR LF or LF, fields separated by any spacing.
// Either the log, or why the file is not one (in French).
std::variant<CabrilloLog, QString> readCabrillo(const QByteArray &bytes, const QString &fileName);

// The member number or "NM" as the rules know it: upper case, without "*"
// or leading zeros; "LIST..." (the report cuts the column) is "Liste Rouge".
QString normaliseExchange(QStringView text);

// The contest band of a Cabrillo frequency in kHz ("7012", "14000.5"), or
// an empty text outside the five bands.
QString bandOfFrequency(QStringView kilohertz);

// Letters, digits and "/" only, 1 to kMaxCallLength characters.
bool isPlausibleCall(QStringView call);
