#pragma once

#include <QString>

#include <optional>
#include <vector>

// One QSO line of a Cabrillo report as the committee received it.
struct CabrilloQso {
    int line = 0;          // line number in the file, from 1
    qint64 minute = 0;     // date and time, in minutes from the start of the Julian calendar
    QString frequency;     // as written ("7000", "7012.5"), empty when the line had none
    QString band;          // "80", "40", "20", "15", "10", or empty outside the contest's bands
    QString ownCall;       // the call the station sent
    QString sentExchange;  // its member number or "NM", normalised
    QString call;          // the call worked
    QString receivedExchange; // the member number or "NM" copied, normalised
};

// A report read whole: its header values and its QSO lines.
struct CabrilloLog {
    QString fileName;      // the file's name, without its folder
    QString callsign;      // CALLSIGN: as written (upper case), "/QRP" included
    QString stationCall;   // the call used on the air: CALLSIGN: without "/QRP"
    QString category;      // "SINGLE-OP", "MULTI-OP", "SWL" or what CATEGORY-OPERATOR: says
    QString power;         // "HIGH", "LOW", "QRP" or empty
    std::optional<qint64> claimedScore;
    std::vector<CabrilloQso> qsos;
    // QSO lines that could not be read: line number and why, in French.
    std::vector<std::pair<int, QString>> unreadableLines;
};

// A file of the folder that is not a log the check can use, and why.
struct RefusedFile {
    QString fileName;
    QString reason;
};
