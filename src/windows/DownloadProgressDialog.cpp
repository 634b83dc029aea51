#include "DownloadProgressDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

DownloadProgressDialog::DownloadProgressDialog(Download &download, const QString &what, QWidget *parent)
    : QDialog(parent)
    , m_download(download)
    , m_bytes(new QLabel)
    , m_bar(new QProgressBar)
{
    setWindowTitle(QStringLiteral("Téléchargement"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(what));
    m_bar->setRange(0, 0); // busy until the server tells the size
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    layout->addWidget(m_bytes);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::rejected, this, &DownloadProgressDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
    showProgress(0, -1);

    connect(&download, &Download::progressed, this, &DownloadProgressDialog::showProgress);
    connect(&download, &Download::ended, this, &QDialog::accept);
}

void DownloadProgressDialog::showProgress(qint64 received, qint64 total)
{
    if (total > 0) {
        // The bar counts in kilobytes so that large files stay within an int.
        m_bar->setRange(0, int(total / 1024) + 1);
        m_bar->setValue(int(received / 1024));
        m_bytes->setText(QStringLiteral("%L1 octets reçus sur %L2").arg(received).arg(total));
    } else {
        m_bytes->setText(QStringLiteral("%L1 octets reçus").arg(received));
    }
}

void DownloadProgressDialog::reject()
{
    // The close box, Escape and "Annuler" all give up the download; it then
    // ends as failed and closes this box.
    m_download.cancel();
    QDialog::reject();
}

DownloadWaiter DownloadProgressDialog::waiter(QWidget *parent, const QString &what)
{
    return [parent, what](Download &download) {
        if (download.finished())
            return;
        DownloadProgressDialog dialog(download, what, parent);
        dialog.exec();
        if (!download.finished())
            download.cancel();
    };
}
