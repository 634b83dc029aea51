/*
 * Turns contest statistics into two Qt charts and, through saveBoth, into PNG files. qsosPerHour
 * and scoreOverTime each build a complete chart that owns its series and axes and is itself owned
 * by the caller. saveBoth builds both, then hands them in turn to savePng, which lends the chart
 * to a temporary scene and takes it back. A series and an axis must both be in the chart before
 * they are attached to each other.
 */
#include "StatisticsCharts.h"

#include "ContestStatistics.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QDir>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <memory>

namespace {

// One colour for each of the first five bands; qsosPerHour compares the index with 5 before
// reading here, so the two must change together.
const QColor kBandColours[] = {QColor(200, 40, 40), QColor(230, 140, 0), QColor(40, 150, 40), QColor(30, 90, 200),
                               QColor(140, 50, 170)};
const QColor kOtherBandColour(128, 128, 128);

QDateTime utcOfHour(qint64 hour)
{
    return QDateTime::fromSecsSinceEpoch(hour * 3600, Qt::UTC);
}

// The axis shows the UTC clock: the UTC date and time read as local ones.
qreal axisValueOf(qint64 utcMinutes)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(utcMinutes * 60, Qt::UTC);
    // QDateTimeAxis writes its labels in local time. On a computer two hours ahead of UTC, 12:00
    // UTC becomes the moment when the local clock reads 12:00, so the label says 12:00.
    return qreal(QDateTime(utc.date(), utc.time(), Qt::LocalTime).toMSecsSinceEpoch());
}

QChart *titledChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundBrush(Qt::white);
    return chart;
}

// One bar per hour, at 0, 1, 2…; a label every few hours, so that a
// contest of two days keeps its labels whole: at most kHourLabels of them,
// on round hours.
QValueAxis *hourAxis(const std::vector<qint64> &hours)
{
    constexpr size_t kHourLabels = 8;
    const bool severalDays = !hours.empty() && utcOfHour(hours.front()).date() != utcOfHour(hours.back()).date();
    qint64 step = 1;
    // The steps divide 24, so labels fall on the same clock hours each day. For 48 hours, steps 1,
    // 2, 3 and 4 cover 8, 16, 24 and 32, which is too few; 6 covers 48 and is kept.
    for (qint64 wider : {2, 3, 4, 6, 12, 24}) {
        if (hours.size() <= kHourLabels * size_t(step))
            break;
        step = wider;
    }
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Bars are centred on whole numbers, so half a unit on either side keeps the first and last
    // ones whole.
    axis->setRange(-0.5, qreal(hours.size()) - 0.5);
    for (size_t i = 0; i < hours.size(); ++i) {
        // Hours count from a midnight UTC, so the remainder tests the clock hour and not the bar's
        // position.
        if (hours[i] % step != 0)
            continue;
        const QDateTime start = utcOfHour(hours[i]);
        // The axis needs unique labels, and a bare hour would come back on the second day; hence
        // the date.
        axis->append(start.toString(severalDays ? QStringLiteral("dd/MM HH'h'") : QStringLiteral("HH'h'")), qreal(i));
    }
    axis->setTitleText(QStringLiteral("Heure UTC"));
    return axis;
}

bool savePng(QChart *chart, const QString &path)
{
    // Drawn through a scene of its own: no window, no screen needed.
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->resize(StatisticsCharts::kPngSize);
    QImage image(StatisticsCharts::kPngSize, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area(QPointF(0, 0), QSizeF(StatisticsCharts::kPngSize));
        scene.render(&painter, area, area);
    }
    // A scene deletes the items it still holds, and the chart belongs to the pointer in saveBoth:
    // without this it would be freed twice.
    scene.removeItem(chart);
    return image.save(path, "PNG");
}

}

namespace StatisticsCharts {

QChart *qsosPerHour(const ContestStatistics &stats)
{
    QChart *chart = titledChart(QStringLiteral("QSO par heure (UTC)"));
    auto *series = new QStackedBarSeries;
    int top = 0;
    std::vector<int> perHour(stats.hours.size());
    for (size_t band = 0; band < stats.bands.size(); ++band) {
        if (stats.bands[band].qsos == 0)
            continue;
        const QString name = stats.bands[band].name;
        auto *set = new QBarSet(name.isEmpty() ? QStringLiteral("?") : band < 5 ? name + QStringLiteral(" m") : name);
        set->setColor(band < 5 ? kBandColours[band] : kOtherBandColour);
        for (size_t hour = 0; hour < stats.hours.size(); ++hour) {
            const int count = stats.qsosPerHour[band][hour];
            set->append(count);
            // Bands are stacked, so the axis must reach the tallest sum: 12 QSOs on one band and 8
            // on another in the same hour need 20, not 12.
            perHour[hour] += count;
            top = std::max(top, perHour[hour]);
        }
        series->append(set);
    }
    chart->addSeries(series);

    chart->addAxis(hourAxis(stats.hours), Qt::AlignBottom);
    series->attachAxis(chart->axes(Qt::Horizontal).constFirst());
    auto *qsos = new QValueAxis;
    qsos->setRange(0, std::max(top, 1));
    qsos->setLabelFormat(QStringLiteral("%d"));
    qsos->applyNiceNumbers();
    qsos->setTitleText(QStringLiteral("QSO"));
    chart->addAxis(qsos, Qt::AlignLeft);
    series->attachAxis(qsos);
    chart->legend()->setAlignment(Qt::AlignRight);
    return chart;
}

QChart *scoreOverTime(const ContestStatistics &stats)
{
    QChart *chart = titledChart(QStringLiteral("Score au fil du concours"));
    auto *series = new QLineSeries;
    series->setName(QStringLiteral("Score"));
    for (const ContestStatistics::ScoreAt &point : stats.scoreOverTime)
        series->append(axisValueOf(point.utcMinutes), qreal(point.score));
    chart->addSeries(series);

    auto *time = new QDateTimeAxis;
    time->setFormat(QStringLiteral("HH:mm"));
    time->setTitleText(QStringLiteral("Heure UTC"));
    if (!stats.scoreOverTime.empty()) {
        const qint64 first = stats.scoreOverTime.front().utcMinutes;
        // With a single QSO both ends would coincide, so the range is widened to one minute.
        // Taking front and back as the ends relies on the points being in time order.
        const qint64 last = std::max(stats.scoreOverTime.back().utcMinutes, first + 1);
        time->setRange(QDateTime::fromMSecsSinceEpoch(qint64(axisValueOf(first))),
                       QDateTime::fromMSecsSinceEpoch(qint64(axisValueOf(last))));
    }
    chart->addAxis(time, Qt::AlignBottom);
    series->attachAxis(time);
    auto *score = new QValueAxis;
    score->setRange(0, std::max<qreal>(1, qreal(stats.score())));
    score->setLabelFormat(QStringLiteral("%d"));
    score->applyNiceNumbers();
    score->setTitleText(QStringLiteral("Score"));
    chart->addAxis(score, Qt::AlignLeft);
    series->attachAxis(score);
    chart->legend()->hide();
    return chart;
}

QString saveBoth(const ContestStatistics &stats, const QString &folder)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("Le dossier %1 n'a pas pu être créé.").arg(QDir::toNativeSeparators(folder));
    const std::unique_ptr<QChart> charts[] = {std::unique_ptr<QChart>(qsosPerHour(stats)),
                                              std::unique_ptr<QChart>(scoreOverTime(stats))};
    for (int i = 0; i < 2; ++i) {
        // The index pairs the charts above with kFileNames, so both must keep the same order. A
        // failure on the second chart leaves the first file in place.
        const QString path = QDir(folder).filePath(kFileNames[i]);
        if (!savePng(charts[i].get(), path))
            return QStringLiteral("Le graphique %1 n'a pas pu être enregistré.").arg(QDir::toNativeSeparators(path));
    }
    return {};
}

}
