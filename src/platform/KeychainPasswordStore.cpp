#include "KeychainPasswordStore.h"

#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// A store that never answers (a session bus that holds the call, a locked
// wallet left alone) counts as no store after this.
constexpr int kAnswerTimeoutMs = 5000;

// Starts a job that deletes itself once finished. `finished` runs on
// `context` once, with the job, or with nothing when the store was too slow.
template <typename Job>
Job *startJob(const QString &login, QObject *context, std::function<void(Job *)> finished)
{
    auto *job = new Job(KeychainPasswordStore::kService);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(login);
    if (context) {
        auto answered = std::make_shared<bool>(false);
        QObject::connect(job, &QKeychain::Job::finished, context, [answered, finished](QKeychain::Job *done) {
            if (!std::exchange(*answered, true))
                finished(static_cast<Job *>(done));
        });
        QTimer::singleShot(kAnswerTimeoutMs, context, [answered, finished] {
            if (!std::exchange(*answered, true))
                finished(nullptr);
        });
    }
    return job;
}

}

void KeychainPasswordStore::read(const QString &login, QObject *context,
                                 std::function<void(Status, const QString &)> done)
{
    auto *job = startJob<QKeychain::ReadPasswordJob>(login, context, [done](QKeychain::ReadPasswordJob *job) {
        if (job && job->error() == QKeychain::NoError)
            done(Status::Found, job->textData());
        else if (job && job->error() == QKeychain::EntryNotFound)
            done(Status::Missing, QString());
        else
            done(Status::Unavailable, QString());
    });
    job->start();
}

void KeychainPasswordStore::write(const QString &login, const QString &password, QObject *context,
                                  std::function<void(bool)> done)
{
    auto *job = startJob<QKeychain::WritePasswordJob>(login, context, [done](QKeychain::WritePasswordJob *job) {
        done(job && job->error() == QKeychain::NoError);
    });
    job->setTextData(password);
    job->start();
}

void KeychainPasswordStore::remove(const QString &login)
{
    startJob<QKeychain::DeletePasswordJob>(login, nullptr, {})->start();
}
