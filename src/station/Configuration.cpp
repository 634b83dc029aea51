/*
 * Moves the Settings struct to and from the INI file, one key per value. load() starts from a
 * default Settings and passes each field's own value as the fallback where it has one; save()
 * writes the same sections and keys back through a StoppingWriter. A new setting therefore needs a
 * line in both, with the same section, key and type. Window bounds go through two tables that both
 * methods share, and the key helpers keep the numbered names alike on both sides.
 */
#include "Configuration.h"

#include <QDir>

#include <utility>

namespace {

// Section and key names as they stand in the operators' existing files. Changing one makes load()
// miss the value already saved and return to the default.
const QString kHeader = QStringLiteral("Header");
const QString kWindows = QStringLiteral("Windows");
const QString kGrid = QStringLiteral("Grille");
const QString kEmail = QStringLiteral("EMAIL");
const QString kCat = QStringLiteral("CAT");
const QString kKeyer = QStringLiteral("Keyer");
const QString kStation = QStringLiteral("Station");
const QString kMessages = QStringLiteral("Messages");
const QString kBackup = QStringLiteral("Sauvegarde");
const QString kAutoCall = QStringLiteral("Appel_auto");
// Shared by the CAT and Keyer sections, each of which has its own on/off switch under this key.
const QString kUsed = QStringLiteral("Utilise");
const QString kDownloads = QStringLiteral("Telechargement");
const QString kMemberListUrl = QStringLiteral("BD_membres");
const QString kCountryFileUrl = QStringLiteral("Fichier_pays");
const QString kCheck = QStringLiteral("Verification");
const QString kCallList = QStringLiteral("Fichier_SCP");
const QString kNetwork = QStringLiteral("RESEAU");

// Window keys are the window's prefix followed by W, T, L or H.
struct WindowKeys {
    // The pointer to member says which window of a Settings the prefix belongs to, so one loop can
    // read or write them all.
    const char *prefix;
    WindowBounds Settings::*bounds;
};
// Adding a row here is enough to have another window both loaded and saved. Prefixes must stay
// distinct, or two windows would share the same keys.
constexpr WindowKeys kWindowKeys[] = {
    {"F1", &Settings::logWindow},
    {"F2", &Settings::stationWindow},
    {"F3", &Settings::powerClassWindow},
    {"FInt", &Settings::interfacesWindow},
    {"FAuto", &Settings::autoCallWindow},
};
struct BoundKey {
    char suffix;
    int WindowBounds::*value;
};
// Crossed with the window table, this gives four keys per window.
constexpr BoundKey kBoundKeys[] = {
    {'W', &WindowBounds::width},
    {'T', &WindowBounds::top},
    {'L', &WindowBounds::left},
    {'H', &WindowBounds::height},
};

// The prefix "FInt" and the suffix 'T' give "FInt", then "T": "FIntT" holds the top of the
// interfaces window.
QString windowKey(const WindowKeys &window, const BoundKey &bound)
{
    return QString::fromLatin1(window.prefix) + QLatin1Char(bound.suffix);
}

// Column keys count from 0, unlike the memory keys: the first column is "WCol0". They follow the
// position, so reordering the log's columns would hand saved widths to other columns.
QString columnKey(size_t column)
{
    return QStringLiteral("WCol%1").arg(column);
}

// Memories are numbered from 1 in the file: index 0 is "Msg1" and index 9 is "Msg10".
QString memoryKey(size_t index)
{
    return QStringLiteral("Msg%1").arg(index + 1);
}

// Writes one key after another until one fails; the later ones are skipped
// so the error box tells about the first failure only.
class StoppingWriter {
public:
    explicit StoppingWriter(IniProfile &profile)
        : m_profile(profile)
    {
    }

    void text(const QString &section, const QString &key, const QString &value)
    {
        // m_ok only ever goes from true to false, so once a write has failed the calls that follow
        // do nothing. The two methods below work the same way.
        if (m_ok)
            m_ok = m_profile.writeString(section, key, value);
    }
    void integer(const QString &section, const QString &key, int value)
    {
        if (m_ok)
            m_ok = m_profile.writeInteger(section, key, value);
    }
    void boolean(const QString &section, const QString &key, bool value)
    {
        if (m_ok)
            m_ok = m_profile.writeBool(section, key, value);
    }
    bool ok() const { return m_ok; }

private:
    // Held by reference, so the profile must outlive the writer; save() keeps the writer as a
    // local for that reason.
    IniProfile &m_profile;
    bool m_ok = true;
};

}

// Only the path is composed here, from the folder and the fixed file name; the values are read in
// load().
Configuration::Configuration(const QString &configDir, std::function<QDate()> today)
    : m_profile(QDir(configDir).filePath(kFileName))
    , m_today(std::move(today))
{
}

// Returns a fresh struct and keeps no copy, so the caller owns the settings and hands them back to
// save().
Settings Configuration::load(bool readCat) const
{
    Settings settings;
    const IniProfile &ini = m_profile;
    for (const WindowKeys &window : kWindowKeys) {
        WindowBounds &bounds = settings.*window.bounds;
        // The fallback is the value the struct already holds, so each bound defaults on its own: a
        // file with only "F1W" changes the width of the log window and leaves its top, left and
        // height at 240, 510 and 600.
        for (const BoundKey &bound : kBoundKeys)
            bounds.*bound.value = ini.readInteger(kWindows, windowKey(window, bound), bounds.*bound.value);
    }
    // The loop runs over the array's size, so a column added to the log gets its key here and in
    // save() without further change.
    for (size_t column = 0; column < settings.columnWidths.size(); ++column)
        settings.columnWidths[column] = ini.readInteger(kGrid, columnKey(column), settings.columnWidths[column]);
    settings.rowHeight = ini.readInteger(kGrid, QStringLiteral("RowHeight"), settings.rowHeight);
    settings.fontSize = ini.readInteger(kGrid, QStringLiteral("Tfont"), settings.fontSize);
    settings.gridWidth = ini.readInteger(kGrid, QStringLiteral("G1W"), settings.gridWidth);

    // No fallback is passed for the texts that Settings leaves empty; the committee's address has
    // a default and passes it.
    settings.myEmail = ini.readString(kEmail, QStringLiteral("MY_EMAIL"));
    settings.committeeAddress = ini.readString(kEmail, QStringLiteral("CORRECTEUR"), settings.committeeAddress);
    settings.smtpLogin = ini.readString(kEmail, QStringLiteral("Identifiant"));
    settings.smtpServer = ini.readString(kEmail, QStringLiteral("SMTP"));
    settings.smtpPort = ini.readString(kEmail, QStringLiteral("Port_SMTP"));
    settings.operatorName = ini.readString(kStation, QStringLiteral("Nom"));
    settings.operatorAddress = ini.readString(kStation, QStringLiteral("Adresse"));
    settings.operatorCity = ini.readString(kStation, QStringLiteral("Ville"));
    // When readCat is false the key is not consulted and catUsed keeps its default of false,
    // whatever the file holds. The rig's own settings below are read in both cases.
    if (readCat)
        settings.catUsed = ini.readBool(kCat, kUsed, settings.catUsed);
    RigSettings &rig = settings.rig;
    rig.host = ini.readString(kCat, QStringLiteral("Hote"), rig.host);
    rig.port = ini.readInteger(kCat, QStringLiteral("Port"), rig.port);
    rig.rigModel = ini.readInteger(kCat, QStringLiteral("Modele"), rig.rigModel);
    rig.serialDevice = ini.readString(kCat, QStringLiteral("Port_serie"), rig.serialDevice);
    rig.serialSpeed = ini.readInteger(kCat, QStringLiteral("Vitesse_serie"), rig.serialSpeed);

    settings.keyerUsed = ini.readBool(kKeyer, kUsed, settings.keyerUsed);
    // The output is stored as text, so cwOutputFromIni and cwOutputIniValue must stay each other's
    // inverse for the choice to survive a save and a load.
    settings.keyerOutput = cwOutputFromIni(ini.readString(kKeyer, QStringLiteral("Sortie_CW")));
    settings.keyerPort = ini.readString(kKeyer, QStringLiteral("Port_CW"));
    settings.cwdaemonAddress = ini.readString(kKeyer, QStringLiteral("Cwdaemon"), settings.cwdaemonAddress);
    settings.keyerSpeed = ini.readInteger(kKeyer, QStringLiteral("Speed"), settings.keyerSpeed);
    settings.keyerWeight = ini.readInteger(kKeyer, QStringLiteral("weight"), settings.keyerWeight);
    settings.keyerParisTiming = ini.readBool(kKeyer, QStringLiteral("Timing_PARIS"), settings.keyerParisTiming);
    settings.sidetoneUsed = ini.readBool(kKeyer, QStringLiteral("Tonalite"), settings.sidetoneUsed);
    settings.sidetoneHz = ini.readInteger(kKeyer, QStringLiteral("Tonalite_Hz"), settings.sidetoneHz);
    settings.sidetoneVolume = ini.readInteger(kKeyer, QStringLiteral("Tonalite_volume"), settings.sidetoneVolume);
    for (size_t i = 0; i < settings.memories.size(); ++i)
        settings.memories[i] = ini.readString(kMessages, memoryKey(i));
    settings.enterSendsMessages = ini.readBool(kKeyer, QStringLiteral("Entree_envoie"), settings.enterSendsMessages);
    settings.enterSendsMode = ini.readString(kKeyer, QStringLiteral("Entree_mode"), settings.enterSendsMode);
    settings.enterSendsOwnCallMemory =
        ini.readInteger(kKeyer, QStringLiteral("Entree_indicatif"), settings.enterSendsOwnCallMemory);

    settings.backupDriveIndex = ini.readInteger(kBackup, QStringLiteral("Combosave"), settings.backupDriveIndex);
    settings.autoCallIntervalIndex = ini.readInteger(kAutoCall, QStringLiteral("Duree"), settings.autoCallIntervalIndex);

    settings.memberListUrl = ini.readString(kDownloads, kMemberListUrl, settings.memberListUrl);
    settings.countryFileUrl = ini.readString(kDownloads, kCountryFileUrl, settings.countryFileUrl);
    settings.callListPath = ini.readString(kCheck, kCallList, settings.callListPath);
    // Blanks around a hand-edited server or station name are dropped, so a value of blanks alone
    // counts as empty, which for the server means this computer logs alone.
    settings.networkServer = ini.readString(kNetwork, QStringLiteral("Serveur")).trimmed();
    settings.networkStation = ini.readString(kNetwork, QStringLiteral("Poste")).trimmed();
    return settings;
}

// Returns true only if all writes succeeded. The order of the calls matters after a failure, since
// it decides which keys already hold new values and which still hold the old ones.
bool Configuration::save(const Settings &settings, const QString &programVersion)
{
    StoppingWriter out(m_profile);
    out.text(kHeader, QStringLiteral("Org"), kOrganisation);
    // The date is asked for at the time of the save. With version "2.0" on 5 March 2024 the value
    // reads "2.0   date:05/03/2024".
    out.text(kHeader, QStringLiteral("Version"),
             programVersion + QStringLiteral("   date:") + m_today().toString(QStringLiteral("dd/MM/yyyy")));

    // Same tables and same nesting as in load(), so both sides build identical keys.
    for (const WindowKeys &window : kWindowKeys) {
        for (const BoundKey &bound : kBoundKeys)
            out.integer(kWindows, windowKey(window, bound), settings.*window.bounds.*bound.value);
    }
    for (size_t column = 0; column < settings.columnWidths.size(); ++column)
        out.integer(kGrid, columnKey(column), settings.columnWidths[column]);
    out.integer(kGrid, QStringLiteral("RowHeight"), settings.rowHeight);
    out.integer(kGrid, QStringLiteral("Tfont"), settings.fontSize);
    out.integer(kGrid, QStringLiteral("G1W"), settings.gridWidth);

    out.text(kEmail, QStringLiteral("MY_EMAIL"), settings.myEmail);
    out.text(kEmail, QStringLiteral("CORRECTEUR"), settings.committeeAddress);
    out.text(kEmail, QStringLiteral("Identifiant"), settings.smtpLogin);
    out.text(kEmail, QStringLiteral("SMTP"), settings.smtpServer);
    out.text(kEmail, QStringLiteral("Port_SMTP"), settings.smtpPort);
    out.boolean(kCat, kUsed, settings.catUsed);
    out.text(kCat, QStringLiteral("Hote"), settings.rig.host);
    out.integer(kCat, QStringLiteral("Port"), settings.rig.port);
    out.integer(kCat, QStringLiteral("Modele"), settings.rig.rigModel);
    out.text(kCat, QStringLiteral("Port_serie"), settings.rig.serialDevice);
    out.integer(kCat, QStringLiteral("Vitesse_serie"), settings.rig.serialSpeed);

    out.boolean(kKeyer, kUsed, settings.keyerUsed);
    out.text(kKeyer, QStringLiteral("Sortie_CW"), cwOutputIniValue(settings.keyerOutput));
    out.text(kKeyer, QStringLiteral("Port_CW"), settings.keyerPort);
    out.text(kKeyer, QStringLiteral("Cwdaemon"), settings.cwdaemonAddress);
    out.integer(kKeyer, QStringLiteral("speed"), settings.keyerSpeed);
    out.integer(kKeyer, QStringLiteral("weight"), settings.keyerWeight);
    out.boolean(kKeyer, QStringLiteral("Timing_PARIS"), settings.keyerParisTiming);
    out.boolean(kKeyer, QStringLiteral("Tonalite"), settings.sidetoneUsed);
    out.integer(kKeyer, QStringLiteral("Tonalite_Hz"), settings.sidetoneHz);
    out.integer(kKeyer, QStringLiteral("Tonalite_volume"), settings.sidetoneVolume);
    // An empty memory is written too, so clearing a message replaces the text saved before.
    for (size_t i = 0; i < settings.memories.size(); ++i)
        out.text(kMessages, memoryKey(i), settings.memories[i]);
    out.boolean(kKeyer, QStringLiteral("Entree_envoie"), settings.enterSendsMessages);
    out.text(kKeyer, QStringLiteral("Entree_mode"), settings.enterSendsMode);
    out.integer(kKeyer, QStringLiteral("Entree_indicatif"), settings.enterSendsOwnCallMemory);

    out.integer(kBackup, QStringLiteral("Combosave"), settings.backupDriveIndex);
    out.integer(kAutoCall, QStringLiteral("Duree"), settings.autoCallIntervalIndex);
    out.text(kDownloads, kMemberListUrl, settings.memberListUrl);
    out.text(kDownloads, kCountryFileUrl, settings.countryFileUrl);
    out.text(kCheck, kCallList, settings.callListPath);
    out.text(kStation, QStringLiteral("Nom"), settings.operatorName);
    out.text(kStation, QStringLiteral("Adresse"), settings.operatorAddress);
    out.text(kStation, QStringLiteral("Ville"), settings.operatorCity);
    out.text(kNetwork, QStringLiteral("Serveur"), settings.networkServer);
    out.text(kNetwork, QStringLiteral("Poste"), settings.networkStation);

    // A successful save clears the sentence left by an earlier failure, so lastError() speaks of
    // the latest save only.
    if (out.ok()) {
        m_lastError.clear();
        return true;
    }
    // The writer made no further call after the failure, so the profile's lastError() still
    // belongs to the write that failed. Both texts go into one arg() call, which fills them in
    // together: a "%2" inside the path is left as it is.
    m_lastError = QStringLiteral("Le fichier de configuration %1 n'a pas pu être enregistré (%2).")
                      .arg(QDir::toNativeSeparators(m_profile.path()), m_profile.lastError());
    return false;
}
