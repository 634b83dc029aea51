#pragma once

#include "model/LogModel.h"

#include <initializer_list>

// Fills a log with QSO rows given as band, call and member number, numbered
// and with the reports set, followed by an empty entry row.
struct QsoLine {
    const char *band;
    const char *call;
    const char *member;
    const char *time = "10:00";
};

void fillLog(LogModel &log, std::initializer_list<QsoLine> qsos);
