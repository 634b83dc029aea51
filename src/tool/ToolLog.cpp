#include "ToolLog.h"

#include "files/WorkFile.h"
#include "rules/CountryResolver.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"

bool ToolLog::load(const QString &path, UserDialogs &dialogs)
{
    WorkFile workFile({log, station, info, bands, rig, dialogs});
    return workFile.LoadWorkFile(path);
}

QString ToolLog::rescore(CountryResolver &countries, UserDialogs &dialogs)
{
    countries.CountryOfCall(station.StationCall);
    station.StationContinent = countries.LastContinent();
    QsoScorer scorer(log, countries, station, dialogs);
    ScoreCalculator calculator(log, scorer, countries, dialogs);
    return calculator.RecalculateScore();
}
