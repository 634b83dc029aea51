#include "KeychainPasswordStore.h"

#include <qt6keychain/keychain.h>

namespace {

// A job deletes itself once it has told its outcome.
template <typename Job>
Job *startJob(const QString &login, QObject *context, std::function<void(Job &)> finished)
{
    auto *job = new Job(KeychainPasswordStore::kService);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(login);
    if (context) {
        QObject::connect(job, &QKeychain::Job::finished, context,
                         [finished = std::move(finished)](QKeychain::Job *done) { finished(*static_cast<Job *>(done)); });
    }
    return job;
}

}

void KeychainPasswordStore::read(const QString &login, QObject *context,
                                 std::function<void(Status, const QString &)> done)
{
    auto *job = startJob<QKeychain::ReadPasswordJob>(login, context, [done = std::move(done)](QKeychain::ReadPasswordJob &job) {
        switch (job.error()) {
        case QKeychain::NoError:
            done(Status::Found, job.textData());
            break;
        case QKeychain::EntryNotFound:
            done(Status::Missing, QString());
            break;
        default:
            done(Status::Unavailable, QString());
            break;
        }
    });
    job->start();
}

void KeychainPasswordStore::write(const QString &login, const QString &password, QObject *context,
                                  std::function<void(bool)> done)
{
    auto *job = startJob<QKeychain::WritePasswordJob>(login, context, [done = std::move(done)](QKeychain::WritePasswordJob &job) {
        done(job.error() == QKeychain::NoError);
    });
    job->setTextData(password);
    job->start();
}

void KeychainPasswordStore::remove(const QString &login)
{
    startJob<QKeychain::DeletePasswordJob>(login, nullptr, {})->start();
}
