#pragma once

#include <QString>

// What libcurl said when a sending failed, and the French sentence that
// tells the operator what went wrong, with the technical detail after it.
struct SmtpFailure {
    int curlCode = 0;        // CURLcode
    long responseCode = 0;   // the server's last reply code, 0 when none
    long systemError = 0;    // errno of a failed connection, 0 when none
    QString curlText;        // libcurl's own English text
    QString serverReply;     // the server's last refusal, else its last reply line
    QString host;
    int port = 0;

    QString text() const;
};
