/*
 * Finds a help page in a fixed folder and passes it to the browser function as a file URL. The
 * caller gets no result: a failure ends in an error dialog that shows the path.
 */
#include "HelpPages.h"

#include "platform/UserDialogs.h"

#include <QDir>
#include <QFileInfo>

// The dialogs are kept by reference and must outlive this object. The browser must hold a
// function, since calling an empty one throws.
HelpPages::HelpPages(QString folder, UserDialogs &dialogs, Browser browser)
    : m_folder(std::move(folder)), m_dialogs(dialogs), m_browser(std::move(browser))
{
}

void HelpPages::open(const QString &page) const
{
    const QString path = QDir::toNativeSeparators(QDir(m_folder).filePath(page));
    if (!QFileInfo(path).isFile()) {
        m_dialogs.error(QStringLiteral("La page d'aide est introuvable :\n%1\n\n"
                                       "Réinstallez le programme pour la retrouver.")
                            .arg(path));
        return;
    }
    if (!m_browser(QUrl::fromLocalFile(path)))
        m_dialogs.error(QStringLiteral("La page d'aide n'a pas pu être ouverte : aucun navigateur ne "
                                       "répond sur ce poste.\nOuvrez-la vous-même :\n%1")
                            .arg(path));
}
