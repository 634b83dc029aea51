#include "BenchSupport.h"

#include "RealisticLog.h"
#include "files/ReferenceFileNames.h"

#include <QDir>

QString shippedCountryFile()
{
    return QDir(QStringLiteral(ZVK_DATA_DIR)).filePath(kCountryFileName);
}

ScratchDir::ScratchDir()
{
    if (!m_dir.isValid())
        qFatal("zvk_bench: no scratch folder (%s)", qPrintable(m_dir.errorString()));
}

ScoringSetup::ScoringSetup(int qsoCount)
    : countries(shippedCountryFile(), scratch.filePath(kCountryTableFileName), dialogs),
      scorer(log, countries, station, dialogs),
      calculator(log, scorer, countries, dialogs)
{
    station.StationContinent = QStringLiteral("EU");
    if (!countries.BuildCountryTable())
        qFatal("zvk_bench: cannot derive the country table from %s",
               qPrintable(shippedCountryFile()));
    buildRealisticLog(log, qsoCount);
}

QString ScoringSetup::tablePath() const
{
    return scratch.filePath(kCountryTableFileName);
}

void medianOfFiveInMs(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}
