/*
 * Loads a log without rescoring it and writes its contents as tab-separated text: first the
 * station fields, one name and value per line, then a blank line, then the log rows. Nothing
 * reaches the output unless the load succeeded.
 */
#include "DumpCommand.h"

#include "ConsoleDialogs.h"
#include "ToolArguments.h"
#include "ToolExit.h"
#include "ToolLog.h"

#include <utility>

int runDumpCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString problem;
    const auto args = ToolArguments::parse(arguments, {ToolArguments::kServerOption}, problem);
    if (!args || !args->hasLogSource())
        return badArguments(err, problem, "zvk-tool: usage : zvk-tool dump FICHIER.ZVK | --serveur URI\n");
    ConsoleDialogs dialogs(err);
    ToolLog file;
    if (!file.load(*args, dialogs, err))
        return ToolExit::Failed;

    const StationData &s = file.station;
    const std::pair<const char *, QString> fields[] = {
        {"OperatorCall", s.OperatorCall},   {"StationCall", s.StationCall},
        {"OperatorEmail", s.OperatorEmail}, {"ClubName", s.ClubName},
        {"MemberNumber", s.MemberNumber},   {"OperatorName", s.OperatorName},
        {"OperatorAddress", s.OperatorAddress}, {"OperatorCity", s.OperatorCity},
        {"OperatorZip", s.OperatorZip},     {"Category", s.Category},
        {"Operators", s.Operators},         {"WorkedClub", file.info.WorkedClub},
    };
    // A field without a value still prints its name and a tab, so it is not mistaken for the blank
    // separator line.
    for (const auto &[name, value] : fields)
        out << name << '\t' << value << '\n';
    out << '\n';

    for (int row = 0; row < file.log.rowCount(); ++row) {
        QStringList cells;
        // Only row 0 loses its surrounding blanks; the other rows show their cells exactly as
        // held, the entry row included.
        for (int col = 0; col < kLogColumnCount; ++col)
            cells << (row == 0 ? file.log.cells(col, row).trimmed() : file.log.cells(col, row));
        out << cells.join(u'\t') << '\n';
    }
    return ToolExit::Ok;
}
