#pragma once

#include <QString>

// The call reduced to what the member list holds: one operating suffix
// (/A, /P, /M, /MM, /QRP, /N) and one prefix written in front are dropped.
// The suffix test is a plain substring test, on purpose: the club has always
// counted calls this way, and the member list is keyed accordingly.
QString BaseCall(const QString &call);

// The same for the station window's own call, whose suffix list has no "/N"
// (F6QQQ/N gives N there).
QString OperatorBaseCall(const QString &call);
