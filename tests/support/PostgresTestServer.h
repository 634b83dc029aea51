#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throwaway PostgreSQL cluster for the tests: made by initdb in a
// temporary folder, listening on a free loopback port, stopped and removed
// with this object. PostgreSQL refuses to run as root: under root the
// cluster belongs to, and runs as, the ordinary account "nobody".
class PostgresTestServer {
public:
    PostgresTestServer();
    ~PostgresTestServer();

    // Empty when the cluster is up; otherwise why it is not.
    const QString &failure() const { return m_failure; }
    bool start();
    bool stop();
    bool isRunning() const { return m_running; }
    int port() const { return m_port; }

    // A fresh, empty database of the cluster.
    QString createDatabase();
    QString uri(const QString &database) const;
    // One value (first column of the first row) of `sql`, through psql.
    QString queryValue(const QString &database, const QString &sql) const;

private:
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr) const;

    QTemporaryDir m_dir;
    QString m_data;
    int m_port = 0;
    int m_databases = 0;
    bool m_running = false;
    bool m_asNobody = false;
    QString m_failure;
};
