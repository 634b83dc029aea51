#pragma once

#include "check/KnownCallSources.h"
#include "files/IniProfile.h"
#include "keyer/CwOutputKind.h"
#include "keyer/MessageMemories.h"
#include "model/LogColumns.h"
#include "rig/RigSettings.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>

// Where a window sits on the screen, in pixels.
struct WindowBounds {
    int width = 0;
    int top = 0;
    int left = 0;
    int height = 0;

    bool operator==(const WindowBounds &) const = default;
};

// Column widths of the log grid, every column alike.
constexpr std::array<int, kLogColumnCount> sameWidths(int width)
{
    std::array<int, kLogColumnCount> widths{};
    widths.fill(width);
    return widths;
}

// What the program remembers from one run to the next. The defaults are what
// a first start shows.
struct Settings {
    WindowBounds logWindow{950, 240, 510, 600};
    WindowBounds stationWindow{750, 240, 375, 720};
    WindowBounds powerClassWindow{440, 325, 430, 195};
    WindowBounds interfacesWindow{310, 340, 700, 170};
    WindowBounds autoCallWindow{452, 245, 350, 110};

    // The log grid.
    std::array<int, kLogColumnCount> columnWidths = sameWidths(100);
    int rowHeight = 16;
    int fontSize = 8;
    int gridWidth = 740;

    QString myEmail;
    QString smtpLogin; // empty: the SMTP server is used without a login
    // The SMTP server as the operator set it, which the working file does
    // not keep, and the operator's texts it keeps only the beginning of.
    QString smtpServer;
    QString smtpPort;
    QString operatorName;
    QString operatorAddress;
    QString operatorCity;
    bool catUsed = false;
    // Where rigctld listens, and the rig the program may start it for.
    RigSettings rig;

    bool keyerUsed = false;
    // Where the Morse goes out; the port is that of the serial lines or of
    // the WinKeyer box.
    CwOutputKind keyerOutput = CwOutputKind::SerialLines;
    QString keyerPort;
    QString cwdaemonAddress = QStringLiteral("127.0.0.1:6789");
    int keyerSpeed = 30;
    int keyerWeight = 4;
    // Dot, dash and gaps of 1, 3, 1, 3 and 7 units instead of the club's
    // own timing.
    bool keyerParisTiming = false;
    // The tone heard while the keyer keys: off unless the operator wants it.
    bool sidetoneUsed = false;
    int sidetoneHz = 700;
    int sidetoneVolume = 30;
    std::array<QString, MessageMemories::kCount> memories; // Msg1..Msg10
    // "Entrée envoie les messages", its mode ("Run" or "S&P") and the memory
    // that gives the station's call in S&P.
    bool enterSendsMessages = false;
    QString enterSendsMode = QStringLiteral("Run");
    int enterSendsOwnCallMemory = 10;

    int backupDriveIndex = 0; // -1: no drive selected
    int autoCallIntervalIndex = 5;

    // Where the reference files are downloaded from; the club or a packager
    // may point them elsewhere.
    QString memberListUrl = QStringLiteral("https://www.zvk-club.fr/Concours/ZVK_mini_2021.csv");
    QString countryFileUrl = QStringLiteral("http://www.country-files.com/cty/cty_wt.dat");

    // The contest committee's corrector, who receives the report e-mail.
    QString committeeAddress = QStringLiteral("correcteur@zvk-club.fr");

    // The contest call list of the partial-call check; an operator may point
    // it at a newer copy.
    QString callListPath = kDefaultCallListPath;

    // The station's shared log: the PostgreSQL server's URI (empty: this
    // computer logs alone) and this computer's name among the station's.
    QString networkServer;
    QString networkStation;

    bool operator==(const Settings &) const = default;
};

// The settings file "KALMORINDE_ZVK.ini" of the configuration folder: read
// once at start, written again each time the settings are saved.
class Configuration {
public:
    static inline const QString kFileName = QStringLiteral("KALMORINDE_ZVK.ini");
    static inline const QString kOrganisation =
        QStringLiteral("Kalmorinde ZVK-HF, logiciel du concours CW du club ZVK");

    // `today` gives the date stamped in the header at each save.
    explicit Configuration(const QString &configDir,
                           std::function<QDate()> today = [] { return QDate::currentDate(); });

    QString path() const { return m_profile.path(); }

    // What is missing or unreadable takes its default. The CAT switch is read
    // only when `readCat` says the rig server is there to use; otherwise it
    // stays off.
    Settings load(bool readCat) const;

    // Writes every key. The first write that fails stops the save: the keys
    // before it stay written, and lastError() holds the sentence for the
    // error box.
    bool save(const Settings &settings, const QString &programVersion);

    const QString &lastError() const { return m_lastError; }

private:
    IniProfile m_profile;
    std::function<QDate()> m_today;
    QString m_lastError;
};
