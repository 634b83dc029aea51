#pragma once

#include "stats/ContestStatistics.h"

#include <QDialog>

class LogModel;
class QChartView;
class QLabel;
class QTableWidget;

// The "Statistiques" window: per band QSOs, duplicates, points and
// multipliers with the totals of the score line, QSOs per hour and the score
// over time; the charts can be saved as PNG. It reads the log and changes
// nothing in it.
class TForm_statistiques : public QDialog {
    Q_OBJECT
public:
    explicit TForm_statistiques(const LogModel &log, QWidget *parent = nullptr);

    // Shows the window of `parent` (made the first time), brought up to date.
    static TForm_statistiques *present(const LogModel &log, QWidget *parent);

    // Reads the log again.
    void refresh();
    const ContestStatistics &statistics() const { return m_stats; }
    QTableWidget *table() const { return m_table; }
    QLabel *scoreLabel() const { return m_score; }

private:
    void fillTable();
    void saveCharts();

    const LogModel &m_log;
    ContestStatistics m_stats;
    QTableWidget *m_table;
    QLabel *m_score;
    QChartView *m_perHour;
    QChartView *m_overTime;
};

inline const QStringList kStatisticsColumns = {QStringLiteral("Bande"), QStringLiteral("QSO"),
                                               QStringLiteral("Doublons"), QStringLiteral("Points"),
                                               QStringLiteral("Multis")};
