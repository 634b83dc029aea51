/*
 * Applies the contest's rules to a log row and writes the outcome into its cells. The duplicate
 * check comes first and leaves a mark in the multiplier column; scoring then reads that mark to
 * know whether the row is a duplicate. Both steps read the member cell, so it must be filled
 * before them. The country resolver passes its answer through the last continent it found, which
 * is compared with the station's own.
 */
#include "QsoScorer.h"

#include "CountryResolver.h"
#include "MemberDatabase.h"
#include "model/LogModel.h"
#include "model/StationData.h"
#include "platform/UserDialogs.h"

#include <array>
#include <utility>

QsoScorer::QsoScorer(LogModel &log, CountryResolver &countries, const StationData &station,
                     UserDialogs &dialogs)
    : m_log(log), m_countries(countries), m_station(station), m_dialogs(dialogs)
{
}

bool QsoScorer::isRepeat(const QString &earlierCall, const QString &call)
{
    if (earlierCall.isEmpty() || call.isEmpty())
        return false;
    if (!earlierCall.contains(call) && !call.contains(earlierCall))
        return false;
    // When one call contains the other, equal lengths mean equal calls. So F6QQQ and F6QQQ/P
    // repeat each other, while F6QQ and F6QQQ do not.
    return earlierCall.contains(u'/') || call.contains(u'/') || earlierCall.size() == call.size();
}

QString QsoScorer::multiplierMark(const QString &band)
{
    static const std::array<std::pair<QString, QString>, 5> marks = {{
        {QStringLiteral("80"), QStringLiteral(" M - - - -")},
        {QStringLiteral("40"), QStringLiteral(" - M - - -")},
        {QStringLiteral("20"), QStringLiteral(" - - M - -")},
        {QStringLiteral("15"), QStringLiteral(" - - - M -")},
        {QStringLiteral("10"), QStringLiteral(" - - - - M")},
    }};
    for (const auto &[name, mark] : marks) {
        if (name == band)
            return mark;
    }
    return {};
}

bool QsoScorer::isContestBand(const QString &band)
{
    return isContestBandName(band);
}

QString QsoScorer::outOfBandText(const QString &call, const QString &band)
{
    // Short: the status line shows some forty characters.
    return QStringLiteral("%1 : hors des bandes (%2), 0 point").arg(call, band);
}

std::optional<int> QsoScorer::findEarlierDuplicate(const QString &call, const QString &band,
                                                   int row) const
{
    // Log rows count from 1, and going upwards makes the first match the earliest one.
    for (int i = 1; i < row; ++i) {
        if (isRepeat(m_log.cells(ColCall, i), call) && m_log.cells(ColBand, i) == band)
            return i;
    }
    return std::nullopt;
}

void QsoScorer::markRow(const QString &call, const QString &band, int row,
                        std::optional<int> repeatedRow)
{
    if (repeatedRow) {
        m_log.setCell(ColMultiplier, row, kDupeMark);
        // Only the last row speaks to the operator; marking any row above it stays silent.
        if (row == m_log.lastRow()) {
            m_dialogs.setStatusLine(call + QStringLiteral(" = DUPE  sur ")
                                    + m_log.cells(ColBand, *repeatedRow) + QStringLiteral("  à  ")
                                    + m_log.cells(ColTime, *repeatedRow));
            m_dialogs.beep(300, 10);
        }
        return;
    }
    if (!isContestBandName(band) && row == m_log.lastRow())
        m_dialogs.setStatusLine(outOfBandText(call, band));
    // Duplicates have already returned, hence the false. A multiplier is earned only on a contest
    // band, so multiplierMark never gives an empty text here.
    m_log.setCell(ColMultiplier, row,
                  earnsMultiplier(m_log.cells(ColMember, row), band, false) ? multiplierMark(band)
                                                                            : kNoMultiplierMark);
}

void QsoScorer::CheckDuplicate(const QString &call, const QString &band, int row)
{
    markRow(call, band, row, findEarlierDuplicate(call, band, row));
}

// An empty call blanks the points cell instead of writing 0. The resolver is passed in so that
// typing and recalculation share the same rules and differ only in how the country is found.
template <typename Resolve>
void QsoScorer::score(const QString &call, int row, Resolve resolveCountry)
{
    const QString &member = m_log.cells(ColMember, row);
    QString points;
    if (!call.isEmpty()) {
        const std::optional<int> fixed = pointsWithoutContinent(
            member, m_log.cells(ColBand, row), m_log.cells(ColMultiplier, row) == kDupeMark);
        if (fixed) {
            points = QString::number(*fixed);
        } else {
            // Must run before LastContinent is read, or the points would rest on the country of an
            // earlier call. For member 1234 on "40", the same continent gives 5 and another one
            // 10.
            resolveCountry(call);
            points = QString::number(
                pointsOnContinent(call, member, m_countries.LastContinent() == m_station.StationContinent));
        }
    }
    m_log.setCell(ColPoints, row, points);
}

void QsoScorer::ScoreQso(const QString &call, int row)
{
    score(call, row, [this](const QString &c) { m_countries.CountryOfCall(c); });
}

void QsoScorer::scoreRowFromMemory(const QString &call, int row)
{
    // The table is not checked for changes per row; the caller refreshes it once beforehand.
    score(call, row, [this](const QString &c) { m_countries.resolveQuietly(c); });
}
