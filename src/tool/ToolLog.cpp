#include "ToolLog.h"

#include "ToolArguments.h"
#include "ToolCountries.h"

#include "files/WorkFile.h"
#include "network/StationLogReader.h"
#include "rules/CountryResolver.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"

bool ToolLog::load(const QString &path, UserDialogs &dialogs)
{
    QsoChange change(log);
    WorkFile workFile({log, change, station, info, bands, rig, dialogs});
    return workFile.LoadWorkFile(path);
}

bool ToolLog::load(const ToolArguments &args, UserDialogs &dialogs, QTextStream &err)
{
    const QString server = args.server();
    if (server.isEmpty())
        return load(args.positional.first(), dialogs);
    if (!args.positional.isEmpty() && !load(args.positional.first(), dialogs))
        return false;
    QString failure;
    auto rows = StationLogReader::read(server, &failure);
    if (!rows) {
        err << "zvk-tool: " << failure << '\n';
        return false;
    }
    // The log's last row is the entry row, which holds no QSO.
    rows->append(LogModel::Row{});
    log.replaceRows(std::move(*rows));
    log.renumberRows();
    return true;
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
    if (!allReadable({args.cty(), args.members()}, err) || !load(args, dialogs, err))
        return std::nullopt;
    ToolCountries countries(args.cty(), dialogs);
    if (!countries.build(err))
        return std::nullopt;
    return rescore(countries.resolver(), dialogs);
}
