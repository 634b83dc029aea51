/*
 * Member-list and country-file downloads are run here against an HTTP server on this machine, with
 * the real downloader and its disk cache. The member list is reached through the station window's
 * logic: FormActivate asks the question, the recorded answer is yes or no, and a yes calls the
 * updater, which replaces the file and sets the labels. The country file is reached directly
 * through EnsureCountryFile. Tests steer the outcome by changing what the server serves or the
 * addresses in the shared sources, then compare files byte for byte and count the requests that
 * arrived.
 */
#include "refdata/NetworkDownloader.h"
#include "refdata/ReferenceData.h"

#include "files/ReferenceFileNames.h"
#include "model/LogFormatSettings.h"
#include "station/StationSetup.h"
#include "support/LocalHttpServer.h"
#include "support/LogEngineFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

using namespace std::chrono_literals;
using Answer = LocalHttpServer::Answer;

// The same paths serve to publish a file on the local server and to build the addresses in the
// sources.
const QString kListPath = QStringLiteral("/Concours/ZVK_mini_2021.csv");
const QString kCountryPath = QStringLiteral("/cty/cty_wt.dat");
// The second field is the member number that a lookup returns: F4NEW gives 2001. F4NEW is the call
// used to tell that this list is the one being read.
const QByteArray kNewList = "F8ZVK;1;Club;\r\nF6QQQ;1234;Jean;\r\nF4NEW;2001;Marie;\r\n";

// The downloads run on the event loop of the test program.
void ensureEventLoop()
{
    // QCoreApplication keeps a reference to argc, so argc must live as long as the application;
    // hence both are static. The application is built on the first call and later calls change
    // nothing.
    static int argc = 0;
    static QCoreApplication app(argc, nullptr);
}

// A port on 127.0.0.1 where nothing listens: a refused connection.
QString deadUrl(const QString &path)
{
    // The probe gives its port back when the function returns, so a later connection finds no
    // listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1%2").arg(probe.serverPort()).arg(path);
}

// The station window's logic on the fixture's engine, whose "Oui" to the
// member-list question downloads from a server on this machine.
class ReferenceDataTest : public LogEngineFixture {
protected:
    // Before the fixture's members: network objects need the application.
    static void SetUpTestSuite() { ensureEventLoop(); }

    // The updater builds a new ReferenceData at each call, so an address changed in the sources
    // between two calls to FormActivate is taken into account.
    ReferenceDataTest()
    {
        dialogs.answerYes = true;
        setup.setMemberListUpdater([this] { return referenceData().UpdateMemberDatabase(); });
    }

    // Returned by value for a single use. The alert callback only counts, which lets a test check
    // how often the user would have been alerted.
    ReferenceData referenceData()
    {
        return ReferenceData(engine.folders, downloader, sources, waitInEventLoop, [this] { ++alerts; });
    }
    QString databaseFile(const QString &name) const { return QDir(engine.folders.DatabaseDir).filePath(name); }
    QString countryFile() const { return QDir(engine.folders.ConfigDir).filePath(kCountryFileName); }

    // The order of these members matters: they are built from top to bottom, and the downloader
    // needs the path of cacheDir while the sources need the address of the server.
    LocalHttpServer server;
    QTemporaryDir cacheDir;
    NetworkDownloader downloader{cacheDir.path(), 1s};
    ReferenceSources sources{server.url(kListPath), server.url(kCountryPath)};
    StationSetup setup{engine};
    int alerts = 0;
};

TEST_F(ReferenceDataTest, TheNewMemberListReplacesTheOldOneAndItsDateIsShown)
{
    server.serve(kListPath, Answer::file(kNewList));
    dialogs.answerYes = false;
    setup.FormActivate(); // a "no" first puts its own caption on the label
    // Answering no must not reach the server at all.
    EXPECT_EQ(server.requests, QStringList());

    dialogs.answerYes = true;
    setup.FormActivate();
    EXPECT_EQ(server.requests, QStringList{kListPath});
    EXPECT_EQ(TestFiles::read(databaseFile(kMemberListFileName)), kNewList);
    // The download goes to a file name of its own, which must be gone once the list has taken its
    // final name.
    EXPECT_FALSE(QFile::exists(databaseFile(ReferenceData::kMemberListDownloadName)));
    const StationFields &f = setup.fields();
    EXPECT_TRUE(f.updateLabelVisible);
    EXPECT_EQ(f.updateLabel, QStringLiteral("La BD des membres ZVK a été mises à jour"));
    EXPECT_EQ(f.dateLabel, QStringLiteral("Date des fichiers : ") + LogFormatSettings::dateText(QDate::currentDate()));
    // The next lookup reads the new list.
    EXPECT_EQ(setup.LookupOperatorMember(QStringLiteral("F4NEW")), QStringLiteral("2001"));
}

TEST_F(ReferenceDataTest, EachUpdateBringsTheListTheServerHasNow)
{
    // Served as fresh for an hour, as a web server may well do.
    server.serve(kListPath, Answer::file(kNewList, true));
    // This first update fetches a copy marked as fresh, so a second one answered from the cache
    // would bring back the old list.
    setup.FormActivate();
    ASSERT_EQ(TestFiles::read(databaseFile(kMemberListFileName)), kNewList);

    const QByteArray newerList = kNewList + "F4LATE;2002;Luc;\r\n";
    server.serve(kListPath, Answer::file(newerList, true));
    setup.FormActivate();
    // Two requests for two updates show that the second one also went to the server.
    EXPECT_EQ(server.requestsFor(kListPath), 2);
    EXPECT_EQ(TestFiles::read(databaseFile(kMemberListFileName)), newerList);
    EXPECT_EQ(setup.fields().updateLabel, QStringLiteral("La BD des membres ZVK a été mises à jour"));
    EXPECT_EQ(setup.LookupOperatorMember(QStringLiteral("F4LATE")), QStringLiteral("2002"));
}

TEST_F(ReferenceDataTest, AFailedDownloadLeavesTheListWholeAndSaysSo)
{
    // The content and the folder's file names are both noted beforehand, as a failure must change
    // neither.
    const QByteArray oldList = TestFiles::read(databaseFile(kMemberListFileName));
    const QStringList before = QDir(engine.folders.DatabaseDir).entryList(QDir::Files);
    struct Case {
        const char *name;
        QString url;
        LocalHttpServer::Answer answer;
    };
    // Each case pairs an address with an answer. In the first one the answer is never used, since
    // nothing listens at its address; the other three reach the server and fail there in different
    // ways.
    const Case cases[] = {
        {"no server", deadUrl(kListPath), Answer::file(kNewList)},
        {"error page", server.url(kListPath), Answer::notFound()},
        {"cut transfer", server.url(kListPath), Answer::cutShort(kNewList)},
        {"no answer within the time limit", server.url(kListPath), Answer::none()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.serve(kListPath, c.answer);
        sources.memberListUrl = c.url;
        setup.FormActivate();
        // The cases run one after the other on the same folder, so a list damaged by one would
        // also fail those after it.
        EXPECT_EQ(TestFiles::read(databaseFile(kMemberListFileName)), oldList);
        EXPECT_EQ(QDir(engine.folders.DatabaseDir).entryList(QDir::Files), before); // no partial file left
        EXPECT_EQ(setup.fields().dateLabel, kMemberListUpdateFailed);
        EXPECT_FALSE(setup.fields().updateLabelVisible);
    }
    EXPECT_EQ(server.requests.size(), 3); // every case but the dead port reached the server
}

TEST_F(ReferenceDataTest, TheCountryFileIsFetchedOnlyWhenMissing)
{
    const QByteArray fresh = "France: 14: 27: EU: 46.00: -2.00: -1.0: F:\r\n    F;\r\n";
    server.serve(kCountryPath, Answer::file(fresh));
    // The fixture starts with a country file in place, which makes the first call below a case of
    // nothing to do.
    const QByteArray present = TestFiles::read(countryFile());

    referenceData().EnsureCountryFile();
    EXPECT_EQ(server.requests, QStringList());
    EXPECT_EQ(TestFiles::read(countryFile()), present);
    EXPECT_EQ(alerts, 0);

    // Missing and unreachable: nothing is created and nothing is said.
    QFile::remove(countryFile());
    sources.countryFileUrl = deadUrl(kCountryPath);
    referenceData().EnsureCountryFile();
    EXPECT_FALSE(QFile::exists(countryFile()));
    EXPECT_EQ(alerts, 0);

    sources.countryFileUrl = server.url(kCountryPath);
    referenceData().EnsureCountryFile();
    // The list holds a single request: neither the call with the file present nor the one to the
    // dead port reached this server.
    EXPECT_EQ(server.requests, QStringList{kCountryPath});
    EXPECT_EQ(TestFiles::read(countryFile()), fresh);
    // The alert comes only with a file really fetched, and through the callback: the dialogs
    // receive no message.
    EXPECT_EQ(alerts, 1);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(ReferenceDataTest, OnlyTheCountryFileIsDroppedFromTheCacheBeforeADownload)
{
    const QString otherPath = QStringLiteral("/autre/fichier.txt");
    server.serve(kCountryPath, Answer::file("version 1\r\n", true));
    server.serve(otherPath, Answer::file("autre\r\n", true));
    // Fills the cache through the downloader alone. The copy goes to a file unrelated to the
    // country file or the member list, so only the cache matters afterwards.
    const auto fetch = [this](const QString &path) {
        const auto download = downloader.start(server.url(path), databaseFile(QStringLiteral("copie")));
        waitInEventLoop(*download);
        EXPECT_TRUE(download->succeeded()) << path.toStdString();
    };
    fetch(kCountryPath);
    fetch(otherPath);

    // The missing country file is fetched from the server, not from the cache.
    QFile::remove(countryFile());
    server.serve(kCountryPath, Answer::file("version 2\r\n", true));
    referenceData().EnsureCountryFile();
    // One request comes from fetch and one from EnsureCountryFile. An answer from the cache would
    // have left the count at 1 and the file at version 1.
    EXPECT_EQ(server.requestsFor(kCountryPath), 2);
    EXPECT_EQ(TestFiles::read(countryFile()), QByteArray("version 2\r\n"));
    EXPECT_TRUE(downloader.isCached(server.url(otherPath)));

    // A member-list update drops the country file's copy too, and only it.
    ASSERT_TRUE(downloader.isCached(sources.countryFileUrl));
    server.serve(kListPath, Answer::file(kNewList, true));
    EXPECT_TRUE(referenceData().UpdateMemberDatabase());
    EXPECT_FALSE(downloader.isCached(sources.countryFileUrl));
    EXPECT_TRUE(downloader.isCached(server.url(otherPath)));
    // The list just downloaded is itself kept in the cache.
    EXPECT_TRUE(downloader.isCached(sources.memberListUrl));
}

}
