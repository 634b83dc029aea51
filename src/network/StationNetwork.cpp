/*
 * Connects the shared log to the server and to the saving of the working file. Joining reads the
 * side file first, then creates the server object from the last number known, so that changes flow
 * both ways through signals. Leaving drops the server and stops the sharing, while the log itself
 * stays usable. The rest turns server news into notices, a station list and a header text for the
 * window.
 */
#include "StationNetwork.h"

#include "files/WorkFile.h"
#include "files/WorkFileInfo.h"
#include "model/LogModel.h"

#include <QRegularExpression>

namespace {

const QString kOffline = QStringLiteral("Réseau : hors ligne");
const QString kStationNameRule = QStringLiteral("nom de poste invalide (1 à 16 lettres, chiffres, - ou _)");
constexpr int kMessagesKept = 50;

}

StationNetwork::StationNetwork(LogModel &log, const QsoChange &change, WorkFile &workFile, const WorkFileInfo &info,
                               QObject *parent)
    : QObject(parent), m_log(log), m_workFile(workFile), m_info(info), m_shared(log, change)
{
    // Lets a save write the side file with the working file. The empty companion means there is
    // none to write while the log is not shared. The callback holds `this`, so the destructor has
    // to take it back.
    m_workFile.setCompanion([this](const QString &path) -> WorkFile::Companion {
        if (!m_shared.isActive())
            return {};
        return {SharedLog::sideFilePath(path), m_shared.sideFileContent()};
    });
    connect(&m_shared, &SharedLog::pendingCountChanged, this, &StationNetwork::stateChanged);
    connect(&m_shared, &SharedLog::changeLost, this, &StationNetwork::notice);
}

StationNetwork::~StationNetwork()
{
    m_workFile.setCompanion({});
}

// Leaves the current network first, so a refused address or name ends with no connection. A blank
// address is a plain request to leave and succeeds.
bool StationNetwork::join(const QString &uri, const QString &station, QString *error)
{
    leave();
    if (uri.trimmed().isEmpty())
        return true;
    QString reason;
    const auto address = ServerAddress::parse(uri, &reason);
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9_-]{1,16}$"));
    if (address && !kName.match(station).hasMatch())
        reason = kStationNameRule;
    if (!address || !reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    m_uri = uri;
    // The side file read back is the last one written.
    m_workFile.waitForSaves();
    // Upper case makes "run1" and "RUN1" the same station. start comes before openSideFile, which
    // can share new rows only while active.
    m_shared.start(station.toUpper());
    m_shared.openSideFile(m_info.WorkFileName);
    ServerAddress server = *address;
    // A password given in the address wins over the one set by setPassword.
    if (server.password.isEmpty())
        server.password = m_password;
    // Created after the side file is read, because lastSeq() tells from where the feed is to be
    // read.
    m_server = std::make_unique<LogServer>(server, m_shared.station(), m_shared.lastSeq());
    connect(m_server.get(), &LogServer::changesArrived, &m_shared, &SharedLog::apply);
    connect(&m_shared, &SharedLog::changesToSend, m_server.get(), &LogServer::send);
    connect(m_server.get(), &LogServer::stateChanged, this, [this](bool online, const QString &why) {
        if (!online && !why.isEmpty())
            emit notice(QStringLiteral("Réseau : %1 – le log continue sur ce poste").arg(why));
        emit stateChanged();
    });
    connect(m_server.get(), &LogServer::stationsArrived, this, [this](const QVector<StationStatus> &stations) {
        m_stations = stations;
        emit stateChanged();
    });
    connect(m_server.get(), &LogServer::messagesArrived, this, [this](const QVector<StationMessage> &messages) {
        m_messages += messages;
        // Drops the oldest: with 50 kept and 3 arriving, the first 3 go.
        if (m_messages.size() > kMessagesKept)
            m_messages.remove(0, m_messages.size() - kMessagesKept);
        // Our own messages are kept in the list but raise no notice.
        for (const StationMessage &message : messages)
            if (message.station != m_shared.station())
                emit notice(QStringLiteral("Message de %1 : %2").arg(message.station, message.text));
        emit stateChanged();
    });
    connect(m_server.get(), &LogServer::clockOffsetMeasured, this, [this](qint64 offset) {
        m_clockOffsetMs = offset;
    });
    // Covers changes restored from the side file and those queued while reading it, when
    // changesToSend was not yet connected to this server.
    m_server->send(m_shared.pending());
    emit stateChanged();
    return true;
}

// The server goes first, so no more changes arrive once the sharing stops. Address, password and
// messages are kept.
void StationNetwork::leave()
{
    if (!m_server)
        return;
    m_server.reset();
    m_shared.stop();
    m_stations.clear();
    emit stateChanged();
}

void StationNetwork::rejoin()
{
    if (!m_server)
        return;
    // Copies, because join takes references and writes the members behind them.
    const QString uri = m_uri;
    const QString station = m_shared.station();
    join(uri, station);
}

// Remembered for the next join as well, and handed on at once when a server is in use.
void StationNetwork::setPassword(const QString &password)
{
    m_password = password;
    if (m_server)
        m_server->setPassword(password);
}

void StationNetwork::sendMessage(const QString &text)
{
    if (m_server && !text.trimmed().isEmpty())
        m_server->sendMessage(text.trimmed());
}

// Counts the QSOs first logged by this station, even if another has corrected them since. The loop
// runs down the log, so lastCall ends as the call of the lowest such row.
void StationNetwork::report(const QString &band)
{
    if (!m_server)
        return;
    StationStatus status;
    status.band = band;
    for (int row = 1; row < m_log.lastRow(); ++row) {
        if (m_shared.stationOf(row) == m_shared.station()) {
            ++status.qsoCount;
            status.lastCall = m_log.cells(ColCall, row);
        }
    }
    status.waiting = waiting();
    m_server->report(status);
}

QString StationNetwork::failure() const
{
    return m_server ? m_server->failure() : QString();
}

// Leaves out stations silent for more than kSilentSeconds, but keeps our own however long its
// silence.
QVector<StationStatus> StationNetwork::stations() const
{
    QVector<StationStatus> heard;
    for (const StationStatus &station : m_stations)
        if (station.silentSeconds <= kSilentSeconds || station.name == m_shared.station())
            heard.append(station);
    return heard;
}

QString StationNetwork::headerText() const
{
    if (!m_server)
        return QString();
    const int count = waiting();
    const QString waitingText = count ? QStringLiteral(" – %1 QSO en attente").arg(count) : QString();
    if (!m_server->isOnline())
        return kOffline + waitingText;
    // At least one, since this station counts even before the first list arrives. With 3 heard and
    // 2 changes waiting the text is "Réseau : 3 postes – 2 QSO en attente".
    const qsizetype heard = std::max<qsizetype>(1, stations().size());
    return QStringLiteral("Réseau : %1 poste%2").arg(heard).arg(heard > 1 ? QStringLiteral("s") : QString())
           + waitingText;
}
