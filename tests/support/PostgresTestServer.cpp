/*
 * Drives the PostgreSQL command line tools to run a private cluster. The constructor creates the
 * data folder, picks a port and starts the server; databases are then made and queried through
 * psql. Server commands go through run(), which switches account under root, while psql runs as
 * the current user.
 */
#include "PostgresTestServer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
const QString kUser = QStringLiteral("zvk");

// Port 0 lets the system pick a free port. The probe closes on return, which frees the port for
// the cluster; 0 comes back when listening fails.
int freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

}

// Each step needs the one before it, so the first failure records its reason and ends the setup
// with the cluster not running.
PostgresTestServer::PostgresTestServer()
{
    if (!QFile::exists(kBin + QStringLiteral("initdb"))) {
        m_failure = QStringLiteral("PostgreSQL 15 absent (scripts/install-deps.sh --tests)");
        return;
    }
    m_data = m_dir.filePath(QStringLiteral("data"));
    // The temporary folder was created by root, so it is handed to the account that initdb will
    // write as. This must come before the first run().
    if (::geteuid() == 0) {
        const passwd *nobody = ::getpwnam("nobody");
        if (!nobody || ::chown(QFile::encodeName(m_dir.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
            m_failure = QStringLiteral("no account to run PostgreSQL as");
            return;
        }
        m_asNobody = true;
    }
    QString output;
    if (!run(kBin + QStringLiteral("initdb"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-U"), kUser, QStringLiteral("-A"), QStringLiteral("trust"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync")},
             &output)) {
        m_failure = QStringLiteral("initdb failed: ") + output;
        return;
    }
    // Picked once and kept, so that a stop() and start() leave earlier URIs valid.
    m_port = freeLoopbackPort();
    if (!start())
        m_failure = QStringLiteral("the test cluster did not start");
}

// The server must be down before m_dir is destroyed, since that deletes the data folder under it.
PostgresTestServer::~PostgresTestServer()
{
    if (m_running)
        stop();
}

bool PostgresTestServer::run(const QString &program, const QStringList &arguments, QString *output) const
{
    QProcess process;
    // Error output is merged in, so a failure text holds what the tool complained about.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The other account may have no access to the caller's current folder, but it owns this one.
    process.setWorkingDirectory(m_dir.path());
    if (m_asNobody)
        process.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                                             QStringLiteral("--"), program} + arguments);
    else
        process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    // A program that cannot start, runs past two minutes, crashes or returns nonzero counts as
    // failed.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PostgresTestServer::start()
{
    // The socket goes into the temporary folder instead of the system-wide one. Durability is
    // traded for speed, as the data need not outlive a crash.
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off")
                                .arg(m_port)
                                .arg(m_dir.path());
    QString output;
    // With -w, pg_ctl waits until the server is ready, for at most 60 seconds, which stays within
    // the limit of run().
    m_running = run(kBin + QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), m_data, QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")),
                     QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                     QStringLiteral("start")},
                    &output);
    if (!m_running)
        m_failure = output;
    return m_running;
}

bool PostgresTestServer::stop()
{
    // Fast mode disconnects clients instead of waiting for them to leave.
    const bool stopped = run(kBin + QStringLiteral("pg_ctl"),
                             {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("fast"),
                              QStringLiteral("-w"), QStringLiteral("stop")});
    // After a failed stop the flag stays set, so the destructor tries again.
    if (stopped)
        m_running = false;
    return stopped;
}

QString PostgresTestServer::createDatabase()
{
    // The counter gives essai1, essai2 and so on, so names do not repeat within a cluster.
    const QString name = QStringLiteral("essai%1").arg(++m_databases);
    queryValue(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(name));
    return name;
}

QString PostgresTestServer::uri(const QString &database) const
{
    // No password is needed, as initdb set up trust authentication.
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(kUser).arg(m_port).arg(database);
}

// Select a single column, since -At prints bare rows and joins columns with a bar. An SQL error
// and a NULL both give an empty string, because error output is not read.
QString PostgresTestServer::queryValue(const QString &database, const QString &sql) const
{
    QProcess psql;
    psql.start(kBin + QStringLiteral("psql"),
               {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(m_port),
                QStringLiteral("-U"), kUser, QStringLiteral("-d"), database, QStringLiteral("-At"),
                QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), sql});
    psql.waitForFinished(120000);
    return QString::fromUtf8(psql.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
}
