/*
 * Runs a real download from a local server that stalls halfway, with the progress box waiting on
 * it, and closes that box from inside its own event loop. The text read there must give the bytes
 * received and the total, and the file already in place must survive the abandoned download.
 */
#include "refdata/NetworkDownloader.h"
#include "windows/DownloadProgressDialog.h"

#include "support/LocalHttpServer.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(DownloadProgressDialog, ShowsTheBytesReceivedAndClosingItGivesUp)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("cty_wt.dat"));
    TestFiles::write(target, "ancien\r\n");
    LocalHttpServer server;
    server.serve(QStringLiteral("/cty/cty_wt.dat"), LocalHttpServer::Answer::stalled(QByteArray(4000, 'x')));
    NetworkDownloader downloader(dir.filePath(QStringLiteral("cache")));
    const auto download = downloader.start(server.url(QStringLiteral("/cty/cty_wt.dat")), target);

    // Half the file arrives, then the server stalls: the operator reads the
    // count and closes the box.
    QString shown;
    QObject::connect(download.get(), &Download::progressed, download.get(), [&](qint64 received) {
        // The body is 4000 bytes long, so smaller counts come before the stall.
        if (received < 2000)
            return;
        // Put off to the event loop, so that slots connected after this one have run before the
        // labels are read.
        QTimer::singleShot(0, download.get(), [&] {
            QWidget *box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            for (const QLabel *label : box->findChildren<QLabel *>())
                shown += label->text() + u'|';
            box->close();
        });
    });
    DownloadProgressDialog::waiter(nullptr, QStringLiteral("Téléchargement du fichier des pays…"))(*download);

    // The counts are formatted with the default locale, as its digit grouping varies between
    // machines.
    const QLocale locale;
    EXPECT_TRUE(shown.contains(locale.toString(2000) + QStringLiteral(" octets reçus sur ") + locale.toString(4000)))
        << shown.toStdString();
    EXPECT_TRUE(download->finished());
    EXPECT_FALSE(download->succeeded());
    EXPECT_EQ(TestFiles::read(target), QByteArray("ancien\r\n"));
}

}
