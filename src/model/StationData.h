#pragma once

#include "SmtpSecurity.h"

#include <QString>

// The station as declared in the station window and stored in the header of
// the working file.
struct StationData {
    QString OperatorCall;
    QString StationCall; // the call used on the air, with /P, /QRP and the like
    QString MemberNumber;
    QString ClubName;
    QString OperatorName;
    QString OperatorAddress;
    QString OperatorCity;
    QString OperatorZip;
    QString Category;
    QString ConfirmedCategory;
    QString Operators;
    QString StationDxcc;
    QString StationContinent;
    QString OperatorEmail;
    QString SmtpServer;
    QString SmtpPort;
    SmtpSecurity SmtpSecurityMode = SmtpSecurity::Automatic;
    int UtcOffsetHours = 0;
};
