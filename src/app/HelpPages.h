#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class UserDialogs;

// The French help pages shipped with the program, opened in the desktop's
// browser. A page that is missing or that no browser opens is said so,
// rather than the button doing nothing.
class HelpPages {
public:
    using Browser = std::function<bool(const QUrl &)>;

    HelpPages(QString folder, UserDialogs &dialogs, Browser browser);

    void open(const QString &page) const;

private:
    QString m_folder;
    UserDialogs &m_dialogs;
    Browser m_browser;
};

// The help of the program ("Aide") and of the interfaces window.
inline const QString kProgramHelpPage = QStringLiteral("KALMORINDE_ZVK.html");
inline const QString kInterfacesHelpPage = QStringLiteral("MERIZAN.html");
