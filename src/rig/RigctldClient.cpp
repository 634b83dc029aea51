#include "RigctldClient.h"

#include <QTcpSocket>

#include <limits>
#include <vector>
#include <utility>

namespace {

// Larger than any answer rigctld gives; what sends more is not rigctld.
constexpr qsizetype kMaxAnswerBytes = 1 << 20;

const QByteArray kIdentifyHeader = QByteArrayLiteral("dump_caps:");

// The value of the first "Key: value" line of an answer, trimmed.
QByteArray valueOf(const QList<QByteArray> &answer, const QByteArray &key)
{
    for (const QByteArray &line : answer) {
        if (line.startsWith(key) && line.mid(key.size()).startsWith(':'))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

}

RigctldClient::RigctldClient(RigSettings settings, QObject *parent)
    : RigServer(parent), m_settings(std::move(settings))
{
    m_answerTimer.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &RigctldClient::poll);
    connect(&m_answerTimer, &QTimer::timeout, this, &RigctldClient::onAnswerTimeout);
    connect(&m_retryTimer, &QTimer::timeout, this, &RigctldClient::connectNow);
}

RigctldClient::~RigctldClient()
{
    dropSocket();
}

void RigctldClient::setSettings(const RigSettings &settings)
{
    m_settings = settings;
    if (m_phase != Phase::Closed)
        open();
}

void RigctldClient::open()
{
    close();
    connectNow();
}

void RigctldClient::close()
{
    dropSocket();
    m_phase = Phase::Closed;
    m_identifiedOnce = false;
    m_hangUps = 0;
    update(RigStatus::NotConnected, 0, false);
}

QString RigctldClient::statusText() const
{
    switch (m_status) {
    case RigStatus::OnLine:
        return kOnLineStatusText;
    case RigStatus::RigNotResponding:
        return QStringLiteral("Le poste ne répond pas");
    case RigStatus::ServerSilent:
        return QStringLiteral("rigctld ne répond pas");
    case RigStatus::NotConnected:
        break;
    }
    return QStringLiteral("rigctld injoignable");
}

void RigctldClient::setSimplexMode(int32_t frequencyHz)
{
    // No rig tunes to 0 Hz: that is the "no band" entry of the band table.
    if (m_phase != Phase::Polling || frequencyHz <= 0)
        return;
    // Only the latest tuning matters, and the read after it shows the result
    // at once instead of at the next poll.
    std::erase_if(m_queue, [](const Request &request) {
        return request.kind != Kind::Identify && request.kind != Kind::Keying;
    });
    enqueue(Kind::SetFrequency, "+F " + QByteArray::number(frequencyHz));
    // This logger works CW only: a rig left in another mode would not key.
    // Passband 0 is the rig's usual filter for the mode.
    enqueue(Kind::SetMode, QByteArrayLiteral("+M CW 0"));
    enqueue(Kind::SplitOff, QByteArrayLiteral("+S 0 VFOA"));
    enqueue(Kind::ReadFrequency, QByteArrayLiteral("+f"));
    sendNext();
}

void RigctldClient::sendKeyingCommand(const QByteArray &line, std::function<void(int)> answered, bool urgent)
{
    if (m_phase != Phase::Polling) {
        answered(kNotAnswered);
        return;
    }
    if (urgent) {
        std::erase_if(m_queue, [](const Request &request) { return request.kind == Kind::Keying; });
        // Ahead of the polls and tunings too: the transmitter stops first.
        m_queue.push_front({Kind::Keying, line, std::move(answered)});
    } else {
        // Behind the keying commands already waiting, ahead of the rest.
        auto at = m_queue.begin();
        while (at != m_queue.end() && at->kind == Kind::Keying)
            ++at;
        m_queue.insert(at, {Kind::Keying, line, std::move(answered)});
    }
    sendNext();
}

void RigctldClient::connectNow()
{
    dropSocket();
    m_phase = Phase::Connecting;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &RigctldClient::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &RigctldClient::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &RigctldClient::onSocketGone);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &RigctldClient::onSocketGone);
    // A host that is down never refuses; don't wait for the system's time-out.
    m_answerTimer.start(m_settings.identifyTimeoutMs);
    m_socket->connectToHost(m_settings.host, quint16(m_settings.port));
}

void RigctldClient::dropSocket()
{
    m_pollTimer.stop();
    m_answerTimer.stop();
    m_retryTimer.stop();
    // The keying hears that its commands went nowhere, once we are in a
    // state to take new ones.
    std::vector<std::function<void(int)>> unanswered;
    if (m_inFlight && m_current.answered)
        unanswered.push_back(std::move(m_current.answered));
    m_current.answered = {};
    for (Request &request : m_queue) {
        if (request.answered)
            unanswered.push_back(std::move(request.answered));
    }
    for (auto &answered : unanswered)
        QMetaObject::invokeMethod(this, [answered] { answered(kNotAnswered); }, Qt::QueuedConnection);
    m_queue.clear();
    m_inFlight = false;
    m_buffer.clear();
    m_answer.clear();
    m_heardAnything = false;
    if (m_socket) {
        // Whatever the old socket still has to say is no longer ours.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

void RigctldClient::onConnected()
{
    m_answerTimer.stop();
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_phase = Phase::Identifying;
    enqueue(Kind::Identify, QByteArrayLiteral("+\\dump_caps"));
    sendNext();
    emit reached();
}

void RigctldClient::onReadyRead()
{
    m_buffer += m_socket->readAll();
    m_heardAnything = m_heardAnything || !m_buffer.isEmpty();
    while (m_socket) {
        if (!m_inFlight) {
            // Nothing was asked: not an answer of ours.
            m_buffer.clear();
            return;
        }
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0) {
            if (m_buffer.size() > kMaxAnswerBytes)
                fail(RigStatus::NotConnected);
            return;
        }
        QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // The echoed command name is what tells rigctld from any other
        // service that happens to listen on the port.
        if (m_answer.isEmpty() && m_current.kind == Kind::Identify && line != kIdentifyHeader) {
            fail(RigStatus::NotConnected);
            return;
        }
        m_answer.append(line);
        if (line.startsWith("RPRT "))
            finishAnswer();
    }
}

void RigctldClient::onSocketGone()
{
    // A last answer may have come with the end of the connection.
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
    if (!m_socket)
        return;
    fail(RigStatus::NotConnected);
}

void RigctldClient::onAnswerTimeout()
{
    fail(m_phase == Phase::Connecting ? RigStatus::NotConnected : RigStatus::ServerSilent);
}

void RigctldClient::poll()
{
    if (m_phase != Phase::Polling)
        return;
    if (m_inFlight && m_current.kind == Kind::ReadFrequency)
        return;
    for (const Request &request : m_queue) {
        if (request.kind == Kind::ReadFrequency)
            return;
    }
    enqueue(Kind::ReadFrequency, QByteArrayLiteral("+f"));
    sendNext();
}

void RigctldClient::enqueue(Kind kind, const QByteArray &line)
{
    m_queue.push_back({kind, line});
}

void RigctldClient::sendNext()
{
    if (m_inFlight || m_queue.empty() || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_current = m_queue.front();
    m_queue.pop_front();
    m_inFlight = true;
    m_answer.clear();
    m_socket->write(m_current.line + '\n');
    m_answerTimer.start(m_current.kind == Kind::Identify ? m_settings.identifyTimeoutMs
                                                         : m_settings.answerTimeoutMs);
}

void RigctldClient::finishAnswer()
{
    m_answerTimer.stop();
    m_inFlight = false;
    const int code = m_answer.last().mid(5).trimmed().toInt();
    switch (m_current.kind) {
    case Kind::Identify:
        identified(code);
        break;
    case Kind::ReadFrequency:
        frequencyRead(code);
        break;
    case Kind::Keying:
        if (m_current.answered)
            std::exchange(m_current.answered, {})(code);
        break;
    case Kind::SetFrequency:
    case Kind::SetMode:
    case Kind::SplitOff:
        // A refused tuning or a rig without split changes nothing we show;
        // the next read tells where the rig really is.
        break;
    }
    sendNext();
}

void RigctldClient::identified(int code)
{
    const QByteArray model = valueOf(m_answer, "Model name");
    if (code != 0 || model.isEmpty()) {
        fail(RigStatus::NotConnected);
        return;
    }
    const QByteArray maker = valueOf(m_answer, "Mfg name");
    m_rigType = QString::fromUtf8(maker.isEmpty() ? model : maker + ' ' + model);
    m_identifiedOnce = true;
    m_hangUps = 0;
    m_phase = Phase::FirstRead;
    enqueue(Kind::ReadFrequency, QByteArrayLiteral("+f"));
}

void RigctldClient::frequencyRead(int code)
{
    RigStatus status = RigStatus::RigNotResponding;
    int32_t frequency = 0;
    bool isNumber = false;
    const double hz = valueOf(m_answer, "Frequency").toDouble(&isNumber);
    if (code == 0 && isNumber) {
        status = RigStatus::OnLine;
        frequency = int32_t(qBound(0.0, hz, double(std::numeric_limits<int32_t>::max())) + 0.5);
    }
    if (m_phase == Phase::FirstRead) {
        update(status, frequency, false);
        m_phase = Phase::Polling;
        m_pollTimer.start(m_settings.pollIntervalMs);
        emit connected();
        return;
    }
    update(status, frequency, true);
}

void RigctldClient::fail(RigStatus status)
{
    const Phase phase = m_phase;
    const bool hungUpUnheard = status == RigStatus::NotConnected && !m_heardAnything;
    dropSocket();
    if (phase == Phase::Identifying && !m_identifiedOnce) {
        // A busy rigctld now and then drops a new client before reading
        // its first command; a service that always hangs up is refused
        // after a couple of tries all the same.
        if (hungUpUnheard && m_hangUps < 2) {
            ++m_hangUps;
            connectNow();
            return;
        }
        m_phase = Phase::Closed;
        update(RigStatus::NotConnected, 0, false);
        emit rejected();
        return;
    }
    m_phase = Phase::Waiting;
    m_retryTimer.start(m_settings.reconnectIntervalMs);
    update(status, 0, true);
    if (phase == Phase::Connecting)
        emit unreachable();
}

void RigctldClient::update(RigStatus status, int32_t frequencyHz, bool notify)
{
    const bool statusMoved = status != m_status;
    const bool paramsMoved = statusMoved || frequencyHz != m_frequency;
    m_status = status;
    m_frequency = frequencyHz;
    if (!notify)
        return;
    if (statusMoved)
        emit statusChanged();
    if (paramsMoved)
        emit paramsChanged();
}
