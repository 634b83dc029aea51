/*
 * Turns a word into a security mode by comparing it with three known words, ignoring case;
 * Automatic is never returned.
 */
#include "SmtpSecurity.h"

std::optional<SmtpSecurity> smtpSecurityOfWord(const QString &word)
{
    if (word.compare(QLatin1String("starttls"), Qt::CaseInsensitive) == 0)
        return SmtpSecurity::StartTls;
    if (word.compare(QLatin1String("tls"), Qt::CaseInsensitive) == 0)
        return SmtpSecurity::Tls;
    if (word.compare(QLatin1String("aucune"), Qt::CaseInsensitive) == 0)
        return SmtpSecurity::None;
    return std::nullopt;
}
