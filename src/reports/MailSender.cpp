/*
 * Sends one report mail through libcurl on a worker thread and brings the outcome back to the
 * owner's thread. send checks the port, then starts the worker with its own copies of the mail,
 * the connection and the options; sendWithCurl builds the message and runs the blocking transfer.
 * Its error text returns as a queued call, which joins the worker and then emits finished. A
 * joinable m_worker is what marks a sending in progress, so it is touched on the owner's thread
 * alone.
 */
#include "MailSender.h"

#include "ReportMail.h"
#include "SmtpFailure.h"

#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QUuid>

#include <curl/curl.h>

#include <memory>

namespace {

struct CurlText {
    QByteArray bytes;
    qsizetype offset = 0;
};

QByteArray angleAddress(const QString &address)
{
    return "<" + address.toUtf8() + ">";
}

// The C locale keeps day and month names in English, as mail headers require. Converting to UTC
// first is what makes the fixed "+0000" true.
QByteArray rfc2822Date(const QDateTime &date)
{
    return QLocale::c().toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() + " +0000";
}

// Port 465 speaks TLS from the first byte; elsewhere STARTTLS is used
// whenever the server offers it. A login is never sent over plain text.
struct Transport {
    bool implicitTls;
    curl_usessl useSsl;
};

Transport transportFor(const SmtpConnection &connection, int port)
{
    const bool login = !connection.login.isEmpty();
    switch (connection.security) {
    case SmtpSecurity::Tls:
        return {true, CURLUSESSL_ALL};
    case SmtpSecurity::StartTls:
        return {false, CURLUSESSL_ALL};
    case SmtpSecurity::None:
        // CURLUSESSL_ALL makes the transfer fail when TLS cannot be had, so a login overrides the
        // choice of no security.
        return {false, login ? CURLUSESSL_ALL : CURLUSESSL_NONE};
    case SmtpSecurity::Automatic:
        break;
    }
    // Automatic goes by the port: 465 gives implicit TLS, while 587 gives STARTTLS, required with
    // a login and merely tried without one.
    if (port == 465)
        return {true, CURLUSESSL_ALL};
    return {false, login ? CURLUSESSL_ALL : CURLUSESSL_TRY};
}

bool isRefusal(const QByteArray &reply)
{
    return reply.startsWith('4') || reply.startsWith('5');
}

// Keeps the server's reply line for the error message: its last refusal once
// it has refused something, since the "221 Bye" of the closing QUIT would
// otherwise hide why. Only what the server says is looked at: what we send
// (the login among it) is not.
int keepServerReply(CURL *, curl_infotype type, char *data, size_t size, void *lastReply)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    QByteArray &kept = *static_cast<QByteArray *>(lastReply);
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    // After "550 No such user" a closing "221 Bye" is no refusal while the kept line is one, so
    // the 550 stays. A later refusal still replaces it.
    if (isRefusal(line) || !isRefusal(kept))
        kept = line;
    return 0;
}

// One SMTP transaction; returns the error text, empty on success.
QString sendWithCurl(const ReportMail &mail, const SmtpConnection &connection, int port,
                     const MailSender::Options &options)
{
    using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
    using Slist = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;
    using Mime = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;

    // Declared before the lists and the mime tree so that it is destroyed after them. libcurl
    // copies string options, but keeps bare pointers to the error buffer, the lists and the mime
    // tree, which must therefore live until the transfer has ended.
    Easy curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return QStringLiteral("Le client SMTP n'a pas pu être initialisé.");
    char errorText[CURL_ERROR_SIZE] = {};
    const Transport transport = transportFor(connection, port);
    const QByteArray url = (transport.implicitTls ? "smtps://" : "smtp://") + connection.host.toUtf8() + ":"
                           + QByteArray::number(port);
    const QByteArray from = angleAddress(mail.from);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, long(transport.useSsl));
    const QByteArray caFile = options.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(curl.get(), CURLOPT_CAINFO, caFile.constData());
    const QByteArray login = connection.login.toUtf8();
    const QByteArray password = connection.password.toUtf8();
    if (!login.isEmpty()) {
        curl_easy_setopt(curl.get(), CURLOPT_USERNAME, login.constData());
        curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, long(options.connectTimeoutSeconds));
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, long(options.timeoutSeconds));
    // Keeps libcurl from using signals for its timeouts, which would not be safe off the main
    // thread.
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    QByteArray lastReply;
    curl_easy_setopt(curl.get(), CURLOPT_DEBUGFUNCTION, &keepServerReply);
    curl_easy_setopt(curl.get(), CURLOPT_DEBUGDATA, &lastReply);
    // libcurl calls the debug function only in verbose mode; without this line lastReply would
    // stay empty.
    curl_easy_setopt(curl.get(), CURLOPT_VERBOSE, 1L);

    Slist recipients(nullptr, &curl_slist_free_all);
    // The sender is a recipient too, because servers deliver by this envelope list and the Cc
    // header alone would bring no copy. release gives up the old head before append returns the
    // new one, so reset does not free a list still in use.
    for (const QString &to : {mail.to, mail.from})
        recipients.reset(curl_slist_append(recipients.release(), angleAddress(to).constData()));
    curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());

    const QByteArray domain = mail.from.mid(mail.from.indexOf(u'@') + 1).toUtf8();
    const QList<QByteArray> headerLines = {
        "Date: " + rfc2822Date(mail.date),
        "From: " + from,
        "Reply-To: " + from,
        "To: " + angleAddress(mail.to),
        "Cc: " + from,
        "Subject: " + mail.subject.toUtf8(),
        "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" + domain + ">",
        "X-Priority: 3 (Normal)",
    };
    Slist headers(nullptr, &curl_slist_free_all);
    for (const QByteArray &line : headerLines)
        headers.reset(curl_slist_append(headers.release(), line.constData()));
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());

    Mime mime(curl_mime_init(curl.get()), &curl_mime_free);
    curl_mimepart *body = curl_mime_addpart(mime.get());
    const QByteArray text = mail.bodyLines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
    curl_mime_data(body, text.constData(), size_t(text.size()));
    curl_mime_type(body, "text/plain; charset=utf-8");
    curl_mime_encoder(body, "quoted-printable");
    const QByteArray attachment = mail.attachmentPath.toLocal8Bit();
    // libcurl reads the file during the transfer, not here, so it must still be in place when
    // curl_easy_perform runs.
    if (!mail.attachmentPath.isEmpty() && QFileInfo::exists(mail.attachmentPath)) {
        curl_mimepart *file = curl_mime_addpart(mime.get());
        curl_mime_filedata(file, attachment.constData());
        curl_mime_type(file, "text/plain");
        curl_mime_encoder(file, "base64");
    }
    curl_easy_setopt(curl.get(), CURLOPT_MIMEPOST, mime.get());

    const CURLcode result = curl_easy_perform(curl.get());
    if (result == CURLE_OK)
        return {};
    SmtpFailure failure;
    failure.curlCode = result;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &failure.responseCode);
    curl_easy_getinfo(curl.get(), CURLINFO_OS_ERRNO, &failure.systemError);
    // libcurl may leave the buffer empty; the general text for the result code then stands in.
    failure.curlText = QString::fromLocal8Bit(errorText[0] ? errorText : curl_easy_strerror(result)).trimmed();
    failure.serverReply = QString::fromUtf8(lastReply);
    failure.host = connection.host;
    failure.port = port;
    return failure.text();
}

}

MailSender::MailSender(QObject *parent) : QObject(parent)
{
    // A function static runs this once for the whole program, at the first construction and so
    // before a worker of this class can call curl_easy_init.
    static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(curlReady);
}

MailSender::~MailSender()
{
    // Destroying a joinable std::thread would end the program, and the worker still uses this
    // object. The wait lasts at most about timeoutSeconds.
    if (m_worker.joinable())
        m_worker.join();
}

void MailSender::send(const ReportMail &mail, const SmtpConnection &connection)
{
    bool isNumber = false;
    const int portNumber = connection.port.trimmed().toInt(&isNumber);
    if (!isNumber || portNumber <= 0 || portNumber > 65535) {
        // Queued, so that finished arrives after send has returned, as it does for a real sending.
        // " 587 " is accepted; "abc", "0" and "70000" end here.
        QMetaObject::invokeMethod(this, [this, port = connection.port] {
            emit finished(QStringLiteral("« %1 » n'est pas un numéro de port valide.").arg(port));
        }, Qt::QueuedConnection);
        return;
    }
    // Assigning to a joinable std::thread would end the program, so an earlier worker is joined
    // first.
    if (m_worker.joinable())
        m_worker.join();
    m_worker = std::thread([this, mail, connection, portNumber, options = m_options] {
        const QString error = sendWithCurl(mail, connection, portNumber, options);
        QMetaObject::invokeMethod(this, [this, error] {
            // Joined before the signal, so isSending is already false in the slots and they may
            // start another sending.
            if (m_worker.joinable())
                m_worker.join();
            emit finished(error);
        }, Qt::QueuedConnection);
    });
}
