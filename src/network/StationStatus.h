#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVector>

// What one computer of the station says of itself to the others, and what
// the server knows of it.
struct StationStatus {
    QString name;
    QString band;
    QString lastCall;
    int qsoCount = 0;
    int waiting = 0;         // its changes not yet on the server
    qint64 clockOffsetMs = 0; // its clock minus the server's
    qint64 silentSeconds = 0; // since it last spoke to the server
};
Q_DECLARE_METATYPE(StationStatus)

// A line of the message box between the computers.
struct StationMessage {
    qint64 id = 0;
    QString station;
    QString text;
    QDateTime sent;
};
Q_DECLARE_METATYPE(StationMessage)
