#pragma once

#include "refdata/Downloader.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// A small modal box shown while a reference file downloads: what is fetched,
// the bytes received so far and a button to give up. The window behind it
// keeps repainting, but takes no input until the download has ended.
class DownloadProgressDialog : public QDialog {
    Q_OBJECT
public:
    DownloadProgressDialog(Download &download, const QString &what, QWidget *parent = nullptr);

    // Waits for a download behind this box, above `parent`.
    static DownloadWaiter waiter(QWidget *parent, const QString &what);

    void reject() override;

private:
    void showProgress(qint64 received, qint64 total);

    Download &m_download;
    QLabel *m_bytes;
    QProgressBar *m_bar;
};
