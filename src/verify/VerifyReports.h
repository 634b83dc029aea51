#pragma once

#include "CabrilloLog.h"
#include "ContestVerifier.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// A whole check: the logs read, the files refused and what the check found.
struct ContestCheck {
    std::vector<CabrilloLog> logs;
    std::vector<RefusedFile> refused;
    std::vector<LogCheck> checks; // one per log, in the same order
    VerifyOptions options;
};

// The files the committee publishes and sends, UTF-8, fields separated by
// ";" and numbers written with a dot.
namespace VerifyReports {

// One line per QSO: indicatif;ligne;bande;heure;indicatif_contacte;verdict;detail
QByteArray controlCsv(const ContestCheck &check);
// One line per log, by category, power and rank.
QByteArray resultsCsv(const ContestCheck &check);
// The results, the files refused and the QSOs not validated, as one page
// with nothing to fetch.
QByteArray resultsHtml(const ContestCheck &check);
// What one participant gets: his claimed and checked score, then every QSO
// not kept or marked, with the reason and what the other log holds.
QString participantReport(const ContestCheck &check, int log);
// "UBN_<call>.txt", the call reduced to letters, digits and "-", so that no
// call from a log can name a file outside the folder.
QString participantFileName(const QString &call);

// Writes every file into `folder`. Nothing on success, else why, in French.
std::optional<QString> writeAll(const ContestCheck &check, const QString &folder);

}
