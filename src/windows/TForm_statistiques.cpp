/*
 * Shows a snapshot of the log's statistics as a table, a score line and two charts. refresh()
 * computes m_stats from the log, and everything displayed is then drawn from that one copy, so the
 * parts agree with each other. Nothing here listens to the log: QSOs entered later appear after
 * Actualiser or another call of present(). Saving the charts uses the same copy and does not read
 * the log again.
 */
#include "TForm_statistiques.h"

#include "rules/ScoreCalculator.h"
#include "stats/StatisticsCharts.h"

#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QChartView *chartView()
{
    auto *view = new QChartView;
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(600, 320);
    return view;
}

// setChart() gives the view ownership of the new chart and hands the previous one back to the
// caller, so it must be deleted here or each refresh would leak a chart. It is deleted last, once
// the view no longer uses it.
void replaceChart(QChartView *view, QChart *chart)
{
    QChart *old = view->chart();
    view->setChart(chart);
    delete old;
}

}

// The widgets start without a parent; the tab widget and the layouts adopt them, so the dialog
// deletes them. The log is kept by reference and must outlive the window.
TForm_statistiques::TForm_statistiques(const LogModel &log, QWidget *parent)
    : QDialog(parent), m_log(log), m_table(new QTableWidget(0, int(kStatisticsColumns.size()))),
      m_score(new QLabel), m_perHour(chartView()), m_overTime(chartView())
{
    setObjectName(QStringLiteral("Form_statistiques"));
    setWindowTitle(QStringLiteral("Statistiques du concours"));
    resize(820, 720);

    m_table->setObjectName(QStringLiteral("StringGrid_statistiques"));
    m_table->setHorizontalHeaderLabels(kStatisticsColumns);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_score->setObjectName(QStringLiteral("Label_score"));
    m_score->setStyleSheet(QStringLiteral("color: red; background: white; font-weight: bold; padding: 2px;"));

    auto *charts = new QTabWidget;
    charts->addTab(m_perHour, QStringLiteral("QSO par heure"));
    charts->addTab(m_overTime, QStringLiteral("Score"));

    auto *refreshButton = new QPushButton(QStringLiteral("Actualiser"));
    auto *save = new QPushButton(QStringLiteral("Enregistrer les graphiques (PNG)…"));
    save->setObjectName(QStringLiteral("Button_png"));
    auto *closeButton = new QPushButton(QStringLiteral("Fermer"));
    connect(refreshButton, &QPushButton::clicked, this, &TForm_statistiques::refresh);
    connect(save, &QPushButton::clicked, this, &TForm_statistiques::saveCharts);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(refreshButton);
    buttons->addWidget(save);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(m_score);
    layout->addWidget(charts, 1);
    layout->addLayout(buttons);
    refresh();
}

// Keeps one window per parent by looking among its direct children, so `parent` must not be null.
// Closing the dialog only hides it, which is why it can be found again. A window found this way
// keeps the log it was built with, and `log` is used only when a new one is made. The constructor
// already refreshes, so only the reused window needs the call.
TForm_statistiques *TForm_statistiques::present(const LogModel &log, QWidget *parent)
{
    auto *window = parent->findChild<TForm_statistiques *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window)
        window = new TForm_statistiques(log, parent);
    else
        window->refresh();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void TForm_statistiques::refresh()
{
    m_stats = ContestStatistics::of(m_log);
    fillTable();
    m_score->setText(QStringLiteral("Score :") + ScoreCalculator::scoreText(m_stats.total.points, m_stats.total.multipliers));
    replaceChart(m_perHour, StatisticsCharts::qsosPerHour(m_stats));
    replaceChart(m_overTime, StatisticsCharts::scoreOverTime(m_stats));
}

void TForm_statistiques::fillTable()
{
    // Pointers into m_stats, valid because nothing changes it while the table is filled. The total
    // goes last, and the loop recognises it by that position.
    std::vector<const ContestStatistics::Band *> rows;
    for (const ContestStatistics::Band &band : m_stats.bands)
        rows.push_back(&band);
    rows.push_back(&m_stats.total);
    m_table->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const ContestStatistics::Band &band = *rows[size_t(row)];
        const bool total = row == int(rows.size()) - 1;
        // The first five rows take the metre suffix, so a band named 40 there reads "40 m". Later
        // bands and the total show their name alone.
        const QString name = total || row >= 5 ? band.name : band.name + QStringLiteral(" m");
        const QStringList cells = {name, QString::number(band.qsos), QString::number(band.duplicates),
                                   QString::number(band.points), QString::number(band.multipliers)};
        for (int col = 0; col < int(cells.size()); ++col) {
            auto *item = new QTableWidgetItem(cells[col]);
            item->setTextAlignment(col == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (total) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            m_table->setItem(row, col, item);
        }
    }
    m_table->resizeRowsToContents();
    // Fixes the table at exactly its content's height, leaving the remaining space to the charts.
    // With a header of 24, a frame of 1 and seven rows of 20 this gives 24 + 2 + 140 = 166. The
    // rows must be resized first, or their old heights would be summed.
    int height = m_table->horizontalHeader()->height() + 2 * m_table->frameWidth();
    for (int row = 0; row < m_table->rowCount(); ++row)
        height += m_table->rowHeight(row);
    m_table->setFixedHeight(height);
}

void TForm_statistiques::saveCharts()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Dossier des graphiques"));
    // An empty path means the operator cancelled, so nothing is written or reported.
    if (folder.isEmpty())
        return;
    // The result is the text of the problem, and an empty one means success.
    const QString problem = StatisticsCharts::saveBoth(m_stats, folder);
    if (problem.isEmpty())
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Graphiques enregistrés dans %1 :\n%2")
                                     .arg(QDir::toNativeSeparators(folder), StatisticsCharts::kFileNames.join(u'\n')));
    else
        QMessageBox::warning(this, windowTitle(), problem);
}
