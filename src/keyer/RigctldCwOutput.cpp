#include "RigctldCwOutput.h"

#include "rig/RigctldClient.h"

namespace {

// Hamlib's "feature not available": the rig cannot do this over CAT.
constexpr int kNotAvailable = -11;

} // namespace

RigctldCwOutput::RigctldCwOutput(RigctldClient &client, QObject *parent)
    : CwOutput(kRigOutputName, parent), m_client(client)
{
    // A new connection is a new rigctld, perhaps a new rig: the speed goes
    // again with the next text.
    connect(&m_client, &RigServer::connected, this, [this] { m_wpmSent = 0; });
}

void RigctldCwOutput::open()
{
    m_wpmSent = 0;
}

void RigctldCwOutput::close()
{
    if (m_client.isConnected())
        m_client.sendKeyingCommand(QByteArrayLiteral("+\\stop_morse"), [](int) {}, true);
}

void RigctldCwOutput::send(const QString &text)
{
    if (!m_client.isConnected()) {
        emit failed(linkDown());
        return;
    }
    // rigctld hands the rig the rest of the line with the space before it:
    // that space is the word gap, so the word goes without its own.
    const QByteArray word = text.trimmed().toLatin1();
    if (word.isEmpty())
        return;
    sendSpeedIfChanged();
    m_client.sendKeyingCommand("+\\send_morse " + word,
                               [this](int code) { answered(code, QStringLiteral("send_morse")); });
}

void RigctldCwOutput::abort()
{
    if (!m_client.isConnected())
        return;
    m_client.sendKeyingCommand(QByteArrayLiteral("+\\stop_morse"),
                               [this](int code) { answered(code, QStringLiteral("stop_morse")); }, true);
}

void RigctldCwOutput::setSpeed(int wpm, int)
{
    m_wpm = wpm;
    // In the middle of a message too: the rig takes it for what it has not
    // keyed yet.
    if (m_client.isConnected())
        sendSpeedIfChanged();
}

void RigctldCwOutput::sendSpeedIfChanged()
{
    if (m_wpm <= 0 || m_wpm == m_wpmSent)
        return;
    m_wpmSent = m_wpm;
    m_client.sendKeyingCommand("+L KEYSPD " + QByteArray::number(m_wpm),
                               [this](int code) { answered(code, QStringLiteral("KEYSPD")); });
}

QString RigctldCwOutput::linkDown() const
{
    return QStringLiteral("Sortie CW %1 : %2 ; cochez « Utiliser le Cat system » et vérifiez « Setup CAT »")
        .arg(name(), m_client.statusText());
}

void RigctldCwOutput::answered(int code, const QString &what)
{
    if (code == 0) {
        emit working();
        return;
    }
    if (code == RigctldClient::kNotAnswered) {
        // A speed that did not arrive goes again with the next text; only
        // text or a stop that went nowhere is a failure, said in the words
        // of the next send so that one outage is one message.
        if (what == u"KEYSPD")
            m_wpmSent = 0;
        else
            emit failed(linkDown());
        return;
    }
    if (what == u"KEYSPD") {
        // The rig keys at its own speed; the text still goes.
        m_wpmSent = m_wpm;
        emit warned(QStringLiteral("Sortie CW %1 : le transceiver refuse la vitesse (KEYSPD, code %2) ; "
                                   "il manipule à la vitesse réglée sur le poste")
                        .arg(name())
                        .arg(code));
        return;
    }
    if (what == u"stop_morse") {
        // Escape has ended the send already; the rig's own message runs on.
        emit warned(code == kNotAvailable
                        ? QStringLiteral("Sortie CW %1 : ce transceiver ne sait pas arrêter un message CW par le CAT "
                                         "(stop_morse) ; le message en cours va jusqu'au bout")
                              .arg(name())
                        : QStringLiteral("Sortie CW %1 : rigctld refuse stop_morse (code %2)").arg(name()).arg(code));
        return;
    }
    if (code == kNotAvailable) {
        emit failed(QStringLiteral("Sortie CW %1 : ce transceiver ne sait pas manipuler un texte envoyé par le CAT "
                                   "(send_morse) ; choisissez une autre sortie CW")
                        .arg(name()));
        return;
    }
    emit failed(QStringLiteral("Sortie CW %1 : rigctld refuse %2 (code %3)").arg(name(), what).arg(code));
}
