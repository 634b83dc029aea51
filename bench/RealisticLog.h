#pragma once

class LogModel;

// Replaces the content of `log` with `qsoCount` QSOs that look like a real
// contest: calls drawn from MASTER.SCP, the five bands worked one after the
// other, about 8% repeats on the same band, 3% portable or prefixed calls,
// 15% members, a few deceased and "Liste Rouge" members, then the entry row.
// Marks and points are left for the recalculation. The same count always
// gives the same log.
void buildRealisticLog(LogModel &log, int qsoCount);
