#pragma once

#include <QString>

#include <optional>

// How the connection to the SMTP server is protected.
enum class SmtpSecurity {
    Automatic, // TLS from the first byte on port 465, else STARTTLS when the server offers it
    StartTls,  // STARTTLS, and no sending when the server does not offer it
    Tls,       // TLS from the first byte ("smtps")
    None,      // plain text, no STARTTLS attempted
};

// The word of the SMTP table's security field: "starttls", "tls" or "aucune",
// in any case; nothing for another word.
std::optional<SmtpSecurity> smtpSecurityOfWord(const QString &word);
