#pragma once

#include "model/SmtpSecurity.h"

#include <QString>

// Where the report is sent and as whom. The password is for this sending
// only: nothing writes it anywhere, nothing shows it.
struct SmtpConnection {
    QString host;
    QString port; // as the operator typed it; a text that is not a port fails
    SmtpSecurity security = SmtpSecurity::Automatic;
    QString login; // empty: no login, the server is open to us
    QString password;
};
