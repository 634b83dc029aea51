/*
 * Turns a failed sending into a French sentence plus a technical detail line. The libcurl code
 * decides first; codes that are too general fall through to the start of libcurl's text, then to
 * the server's reply code, and at last to a general sentence.
 */
#include "SmtpFailure.h"

#include <curl/curl.h>

#include <cerrno>

namespace {

QString sentenceOf(const SmtpFailure &f)
{
    // This begins with a capital article, so it only fits at the start of a sentence; sentences
    // that name the server further on insert the host themselves.
    const QString server = QStringLiteral("Le serveur SMTP « %1 »").arg(f.host);
    switch (f.curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("%1 est inconnu : vérifiez son nom dans la fenêtre de la station "
                              "et la connexion à Internet.").arg(server);
    case CURLE_COULDNT_CONNECT:
        // A refusal means the host was reached but nothing accepted on that port, so the port is
        // the suspect; other errors point to the network.
        if (f.systemError == ECONNREFUSED)
            return QStringLiteral("%1 refuse la connexion sur le port %2 : vérifiez le port.").arg(server).arg(f.port);
        return QStringLiteral("%1 ne peut pas être joint sur le port %2 : vérifiez la connexion à Internet.")
            .arg(server).arg(f.port);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("%1 ne répond pas : le délai d'attente est dépassé.").arg(server);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("%1 a refusé l'identifiant ou le mot de passe : vérifiez le compte SMTP.").arg(server);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return QStringLiteral("Le certificat du serveur SMTP « %1 » n'est pas reconnu comme sûr : "
                              "rien n'a été envoyé.").arg(f.host);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("%1 ne propose pas de connexion chiffrée : rien n'a été envoyé, "
                              "un mot de passe ne part jamais en clair.").arg(server);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("La connexion chiffrée avec le serveur SMTP « %1 » n'a pas pu s'établir sur le port %2 : "
                              "vérifiez le port.").arg(f.host).arg(f.port);
    default:
        break;
    }
    // libcurl words these two "RCPT failed: 550" and "MAIL failed: 530".
    if (f.curlText.startsWith(QLatin1String("RCPT")))
        return QStringLiteral("%1 a refusé l'adresse d'un destinataire (le correcteur ou votre copie).").arg(server);
    // Servers use 530 both for missing encryption and for missing authentication, so the reply's
    // words decide, and this test must precede the plain 530 below. "530 Must issue a STARTTLS
    // command first" contains "TLS" and ends here; "530 Authentication required" goes on to the
    // next test.
    if (f.responseCode == 538 || (f.responseCode == 530 && f.serverReply.contains(QLatin1String("TLS"), Qt::CaseInsensitive)))
        return QStringLiteral("%1 exige une connexion chiffrée.").arg(server);
    if (f.responseCode == 530)
        return QStringLiteral("%1 exige une identification : renseignez le compte SMTP.").arg(server);
    return QStringLiteral("L'envoi au serveur SMTP « %1 » a échoué.").arg(f.host);
}

}

QString SmtpFailure::text() const
{
    QString detail = curlText;
    if (!serverReply.isEmpty())
        detail += QStringLiteral(" (réponse du serveur : %1)").arg(serverReply);
    return sentenceOf(*this) + QStringLiteral("\nDétail technique : ") + detail;
}
