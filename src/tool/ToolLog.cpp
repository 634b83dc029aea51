#include "ToolLog.h"

#include "ToolArguments.h"
#include "ToolCountries.h"

#include "files/WorkFile.h"
#include "rules/CountryResolver.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"

bool ToolLog::load(const QString &path, UserDialogs &dialogs)
{
    QsoChange change(log);
    WorkFile workFile({log, change, station, info, bands, rig, dialogs});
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

std::optional<QString> ToolLog::loadRescored(const ToolArguments &args, UserDialogs &dialogs, QTextStream &err)
{
    // The recalculation scores the member numbers as logged, like the log
    // window does; the list is checked so that a wrong path is caught early.
    if (!allReadable({args.cty(), args.members()}, err) || !load(args.positional.first(), dialogs))
        return std::nullopt;
    ToolCountries countries(args.cty(), dialogs);
    if (!countries.build(err))
        return std::nullopt;
    return rescore(countries.resolver(), dialogs);
}
