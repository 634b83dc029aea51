/*
 * Turns the events of the station window into changes of two parallel states: the fields the
 * window shows and the engine's station record. The operator's call drives much of the rest, since
 * it brings in the member number and name from the member list and, through the station call, the
 * country. Loading a working file replays the stored station through the same handlers, then lays
 * the stored texts over what those handlers looked up. The `fieldsChanged` signal tells the window
 * to copy the fields back, and `focusRequested` moves the operator on.
 */
#include "StationSetup.h"

#include "entry/LogEngine.h"
#include "files/ReferenceFileNames.h"
#include "files/Trim.h"
#include "model/LogFormatSettings.h"
#include "platform/UserDialogs.h"
#include "reports/EmailAddress.h"
#include "reports/SmtpTable.h"
#include "rules/BaseCall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kCreateAdvice =
    QStringLiteral("Conseil: faites apparaître votre call dans le nom du fichier, Ex: ZVK_2010_F0QZX");
const QString kFileNotFound = QStringLiteral(" Ce fichier est introuvable, chargez un fichier existant...! ");
const QString kHelpText = QStringLiteral(
    "            Créer un fichier de travail par le bouton \"Créer\" \r\r"
    "Saisissez votre call, puis \"RETURN\"; le programme cherchera vos infos\r"
    "                   puis remplissez tous les champs s'ils sont vides\r"
    "                   le bouton \"OK\" sera alors valide\r\r"
    "       Si vous avez déjà créé un fichier précédemment, ouvrez le par 'Load' \r"
    "                     Ce fichier sera votre fichier de travail");
const QString kResetWarning = QStringLiteral(
    "Un port série refuse de s'ouvrir ? Un autre programme l'utilise peut-être (/dev/ttyUSB0, /dev/ttyS0...) :\n"
    " arrêtez les autres programmes qui utilisent ces ports, et vérifiez que vous êtes dans le groupe dialout");
const QString kResetQuestion = QStringLiteral(
    "Si le problème persiste, cliquez sur \"Oui\" pour réinitialiser le programme, puis relancez Kalmorinde ZVK-HF");

// The working file keeps the first characters of a text: the whole text
// kept in the settings stands for a copy that is its beginning.
QString wholeText(const QString &fileCopy, const QString &kept)
{
    // With "Jean Du" in the file and "Jean Dupont" kept, the result is "Jean Dupont"; with "Paul"
    // in the file, the file wins. The empty copy is tested first because `startsWith` accepts an
    // empty prefix, which would bring the kept text back into a field the file left blank.
    return !fileCopy.isEmpty() && kept.startsWith(fileCopy) ? kept : fileCopy;
}

QString filledOr(const QString &field, const QString &kept)
{
    return field.isEmpty() ? kept : field;
}

QString withZvkExtension(const QString &path)
{
    const QFileInfo file(path);
    // `completeBaseName` drops only the last suffix, so "log.2010.txt" becomes "log.2010.ZVK", and
    // a name that already ends in ".ZVK" does not get it twice.
    return QDir(file.path()).filePath(file.completeBaseName() + QStringLiteral(".ZVK"));
}

}

StationSetup::StationSetup(LogEngine &engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    m_fields.category = kCategories.first();
    m_engine.station.Category = m_fields.category;
    // This signal is the only way a loaded station reaches the fields: `SpeedButton_fichierClick`
    // does not copy the texts itself.
    connect(&engine.workFile, &WorkFile::stationLoaded, this, &StationSetup::applyLoadedStation);
}

void StationSetup::setDxccItems(const QStringList &primaries)
{
    m_fields.dxccItems = primaries;
    // An index into the former list could point at another country in the new one, so the
    // selection is dropped. The country already in the station record is left alone.
    m_fields.dxccIndex = -1;
    emit fieldsChanged();
}

void StationSetup::UpdateOkButton()
{
    m_fields.okEnabled = !m_fields.nom.isEmpty() && !m_fields.nrClub.isEmpty() && !m_fields.call.isEmpty()
                         && !m_engine.info.WorkFileName.isEmpty();
    emit fieldsChanged();
}

// Turns OK on without the conditions of `UpdateOkButton`, so whichever of the two runs last
// decides the state of the button.
void StationSetup::rendre_actif()
{
    m_fields.memberNumberEnabled = true;
    m_fields.dxccEnabled = true;
    m_fields.personalEnabled = true;
    m_fields.okEnabled = true;
    emit fieldsChanged();
}

// Returns the member number, or an empty text when the call is empty, unknown or the list is
// missing. It also has side effects: a member sets the club and the name, an unknown call wipes
// the personal fields and the record's member number, and a missing list leaves them all as they
// were.
QString StationSetup::LookupOperatorMember(const QString &call)
{
    if (call.isEmpty())
        return {};
    const QString base = trimBlanks(OperatorBaseCall(call));
    MemberListIndex &list = m_engine.members.index();
    list.refresh();
    if (!list.exists()) {
        m_engine.session.dialogs().message(kMemberListMissingMessage);
        return {};
    }
    StationData &station = m_engine.station;
    if (const auto *line = list.lineOf(base)) {
        station.ClubName = QStringLiteral("ZVK");
        m_fields.nom = line->name;
        station.OperatorName = m_fields.nom;
        return line->number;
    }
    m_fields.nom.clear();
    m_fields.adresse.clear();
    m_fields.city.clear();
    m_fields.zip.clear();
    station.MemberNumber.clear();
    return {};
}

void StationSetup::setNrClub(const QString &text)
{
    // An unchanged number stops here, so the record is not written either. Callers that need the
    // record in step with the field set `MemberNumber` themselves afterwards.
    if (m_fields.nrClub == text)
        return;
    nr_clubChange(text);
}

void StationSetup::nr_clubChange(const QString &text)
{
    m_fields.nrClub = text;
    m_engine.station.MemberNumber = text;
    UpdateOkButton();
}

void StationSetup::resolveStationCountry(const QString &stationCall, bool keepSelectionWhenUnknown)
{
    StationData &station = m_engine.station;
    station.StationDxcc = m_engine.countries.CountryOfCall(stationCall);
    // `LastContinent` takes no call, so it has to be read straight after the `CountryOfCall` it
    // belongs to.
    station.StationContinent = m_engine.countries.LastContinent();
    // An empty country always clears the selection, and a listed one is selected. The flag matters
    // only for a country that was found but is not among the items: true keeps the earlier
    // selection, false clears it.
    if (station.StationDxcc.isEmpty())
        m_fields.dxccIndex = -1;
    else if (const qsizetype index = m_fields.dxccItems.indexOf(station.StationDxcc); index >= 0)
        m_fields.dxccIndex = int(index);
    else if (!keepSelectionWhenUnknown)
        m_fields.dxccIndex = -1;
}

void StationSetup::refreshFromCall()
{
    if (m_fields.call.isEmpty()) {
        emit fieldsChanged();
        m_engine.session.dialogs().message(kCallMissingMessage);
        emit focusRequested(Focus::FirstControl);
        return;
    }
    m_fields.call = m_fields.call.trimmed();
    m_engine.station.OperatorCall = m_fields.call;
    UpdateOkButton();
    if (m_fields.call != m_memberOfCall) {
        // The call is noted before the lookup, whatever its outcome, so a missing member list
        // raises its message once for a given call and not again when the field is left.
        m_memberOfCall = m_fields.call;
        const QString number = LookupOperatorMember(m_fields.call);
        setNrClub(number.isEmpty() ? kNonMember : number);
    }
    // For an unknown call the lookup empties the record's number, and `setNrClub` does nothing if
    // the field already holds `kNonMember`. This line puts the number back in that case.
    m_engine.station.MemberNumber = m_fields.nrClub;
    resolveStationCountry(m_engine.station.StationCall, true);
    m_fields.memberNumberEnabled = true;
    m_fields.dxccEnabled = true;
    emit fieldsChanged();
}

void StationSetup::callChange(const QString &text)
{
    m_fields.call = text;
    // The station call follows the operator's call at each change, so a different station call has
    // to be set after this one, as `applyLoadedStation` does.
    Edit_stationChange(text);
    refreshFromCall();
}

void StationSetup::callExit()
{
    refreshFromCall();
}

void StationSetup::callEnter()
{
    m_fields.call = m_fields.call.trimmed();
    m_engine.station.OperatorCall = m_fields.call;
    UpdateOkButton();
    rendre_actif();
    if (!m_fields.call.isEmpty() && m_fields.call != m_memberOfCall) {
        m_memberOfCall = m_fields.call;
        // An empty result is passed on as it is; the test just below then turns it into
        // `kNonMember`.
        setNrClub(LookupOperatorMember(m_fields.call));
    }
    if (m_fields.nrClub.isEmpty())
        setNrClub(kNonMember);
    m_engine.station.MemberNumber = m_fields.nrClub;
    resolveStationCountry(m_engine.station.StationCall, false);
    // Replaces the station call with the operator's call and resolves the country again from it.
    // For a call of three characters or fewer, the country found just above from the recorded
    // station call stands.
    Edit_stationChange(m_fields.call);
    m_fields.memberNumberEnabled = true;
    m_fields.dxccEnabled = true;
    emit fieldsChanged();
    emit focusRequested(Focus::AfterMemberNumber);
}

void StationSetup::Edit_stationChange(const QString &text)
{
    m_fields.station = text;
    // Short beginnings change only the field: after "F", "F0" and "F0Q" the record and the country
    // are as before, and "F0QZ" is the first text looked up.
    if (text.size() > 3) {
        resolveStationCountry(text, false);
        m_engine.station.StationCall = text;
    }
    emit fieldsChanged();
}

void StationSetup::ComboBox_DXCCChange(int index)
{
    m_fields.dxccIndex = index;
    // `value` gives an empty text for -1, so a cleared selection empties the country instead of
    // reading outside the list.
    m_engine.station.StationDxcc = m_fields.dxccItems.value(index);
    UpdateOkButton();
}

void StationSetup::ComboBox_categorieChange(const QString &text, int index)
{
    m_fields.category = text;
    m_fields.categoryIndex = index;
    m_engine.station.Category = text;
    // The test looks for the word alone, so it also holds for a category text that the working
    // file has shortened.
    m_fields.operatorsVisible = text.contains(QStringLiteral("Multi"));
    emit fieldsChanged();
}

// The member pointer lets one method serve several text fields. Only the field changes here; the
// record follows when the matching handler, such as `nomDone` or `CITYDone`, runs.
void StationSetup::personalFieldEdited(QString StationFields::*field, const QString &text)
{
    m_fields.*field = text;
}

void StationSetup::nomDone()
{
    m_engine.station.OperatorName = m_fields.nom;
    UpdateOkButton();
}

void StationSetup::Adresse1Done(bool enter)
{
    m_engine.station.OperatorAddress = m_fields.adresse;
    UpdateOkButton();
    if (enter)
        emit focusRequested(Focus::Zip);
}

void StationSetup::CITYDone(bool enter)
{
    m_engine.station.OperatorCity = m_fields.city;
    UpdateOkButton();
    if (enter)
        emit focusRequested(Focus::BackupList);
}

void StationSetup::Zip_townDone()
{
    m_engine.station.OperatorZip = m_fields.zip;
    UpdateOkButton();
}

void StationSetup::Edit_emailChange(const QString &text)
{
    m_fields.email = text;
    // The server is cleared before the lookup, so an address that is incomplete or whose domain is
    // not in the table does not keep the server of the previous one. An address that fails the
    // test also leaves the record's e-mail unchanged.
    m_fields.smtp.clear();
    m_fields.port.clear();
    m_fields.smtpSecurity = SmtpSecurity::Automatic;
    if (IsValidEmail(text)) {
        SmtpTable table(QDir(m_engine.folders.ConfigDir).filePath(kSmtpTableFileName));
        if (const auto server = table.serverFor(mailDomainKey(text))) {
            m_fields.smtp = server->host;
            m_fields.port = server->port;
            m_fields.smtpSecurity = server->security;
        }
        reportSmtpTableError(table.lastError());
        m_engine.station.OperatorEmail = text;
    }
    emit fieldsChanged();
}

void StationSetup::reportSmtpTableError(const QString &error)
{
    // The field changes at every keystroke: one box per failure is enough.
    if (error != m_smtpTableError && !error.isEmpty())
        m_engine.session.dialogs().error(error);
    // An empty error is stored too: after a failure, a good read and the same failure again, the
    // box is shown a second time.
    m_smtpTableError = error;
}

void StationSetup::smtpEdited(const QString &host, const QString &port)
{
    m_fields.smtp = host;
    m_fields.port = port;
    // A server typed by hand is not the table's: its port says how to reach it.
    m_fields.smtpSecurity = SmtpSecurity::Automatic;
}

void StationSetup::restoreKeptTexts(const KeptStationTexts &kept)
{
    // The kept texts must be in place before `restoreKeptSmtp` compares with them, and the e-mail
    // goes first because its handler overwrites the server fields.
    m_kept = kept;
    Edit_emailChange(kept.email);
    restoreKeptSmtp();
}

void StationSetup::restoreKeptSmtp()
{
    if (m_fields.email != m_kept.email || m_kept.smtpServer.isEmpty())
        return;
    // When the table already gave the same host and port, `smtpEdited` is not called, since it
    // would reset the table's security mode to automatic.
    if (m_fields.smtp != m_kept.smtpServer || m_fields.port != m_kept.smtpPort) {
        smtpEdited(m_kept.smtpServer, m_kept.smtpPort);
        emit fieldsChanged();
    }
}

KeptStationTexts StationSetup::keptTexts() const
{
    // The order follows the members of `KeptStationTexts`. The e-mail has no fallback:
    // `restoreKeptTexts` already put the kept one into its field, so an empty field is kept as
    // empty.
    return {filledOr(m_fields.nom, m_kept.name),        filledOr(m_fields.adresse, m_kept.address),
            filledOr(m_fields.city, m_kept.city),       m_fields.email,
            filledOr(m_fields.smtp, m_kept.smtpServer), filledOr(m_fields.port, m_kept.smtpPort)};
}

void StationSetup::BitBtn_creerClick()
{
    UserDialogs &dialogs = m_engine.session.dialogs();
    dialogs.message(kCreateAdvice);
    const QString chosen = dialogs.chooseNewFile(QStringLiteral("Créer un fichier de travail"),
                                                 QStringLiteral("Fichier concours ZVK HF (*ZVK)"),
                                                 m_engine.folders.ContestFilesDir);
    if (!chosen.isEmpty()) {
        const QString path = withZvkExtension(chosen);
        // A rig already followed gives the band; otherwise the log starts on
        // the first band.
        if (!m_engine.rig.onLine)
            m_engine.bands.CurrentBand = 1;
        // Set before the save, so that the new file already holds the band of its first row.
        m_engine.log.setCell(ColBand, 1, m_engine.bands.rowBandName());
        // A file that cannot be written does not become the working file.
        if (m_engine.workFile.SaveWorkFile(path)) {
            m_engine.workFile.useAsWorkingFile(path);
            m_fields.fileLabel = QStringLiteral("Fichier : ") + m_engine.info.WorkFileTitle;
            m_engine.book.UpdateTitle();
        }
    }
    // Reached after a cancelled dialog or a failed save as well, so the button is recomputed and
    // the focus moves on in each case.
    UpdateOkButton();
    emit focusRequested(Focus::AfterCall);
}

void StationSetup::SpeedButton_fichierClick()
{
    UserDialogs &dialogs = m_engine.session.dialogs();
    const QString chosen = dialogs.chooseExistingFile(QStringLiteral("Charger un fichier de travail"),
                                                      QStringLiteral("Fichier concours ZVK (*.ZVK)"),
                                                      m_engine.folders.ContestFilesDir);
    if (chosen.isEmpty())
        return;
    // Until the file is loaded, the working file stays the one before: a
    // refused file must not receive the next saves.
    const QFileInfo file(chosen);
    if (!file.exists()) {
        dialogs.beep(800, 100);
        dialogs.error(kFileNotFound);
        return;
    }
    if (!m_engine.workFile.LoadWorkFile(file.absoluteFilePath()))
        return;
    m_engine.workFile.useAsWorkingFile(file.absoluteFilePath());
    m_engine.folders.ContestFilesDir = file.absolutePath();
    m_fields.fileLabel = QStringLiteral("Fichier : ") + m_engine.info.WorkFileTitle;
    resolveStationCountry(m_engine.station.StationCall, false);
    // Runs after the load has filled the fields, and takes precedence over the club name stored in
    // the file for any number other than `kNonMember`.
    if (m_fields.nrClub != kNonMember)
        m_engine.station.ClubName = QStringLiteral("ZVK");
    rendre_actif();
    // Must come after `rendre_actif`, which turns OK on unconditionally; this call applies the
    // real conditions again.
    UpdateOkButton();
}

// A loaded working file writes its station into the fields in this order, so
// the call's own handlers run first and the stored texts win after them.
void StationSetup::applyLoadedStation()
{
    // A copy is needed because the handlers called below write into the engine's record:
    // `callChange` alone can replace the station call, the member number and the operator's name
    // before they have been read.
    const StationData loaded = m_engine.station;
    callChange(loaded.OperatorCall);
    Edit_stationChange(loaded.StationCall);
    Edit_emailChange(wholeText(loaded.OperatorEmail, m_kept.email));
    restoreKeptSmtp();
    m_fields.club = loaded.ClubName;
    m_engine.station.ClubName = loaded.ClubName;
    nr_clubChange(loaded.MemberNumber);
    m_fields.nom = wholeText(loaded.OperatorName, m_kept.name);
    m_fields.adresse = wholeText(loaded.OperatorAddress, m_kept.address);
    m_fields.city = wholeText(loaded.OperatorCity, m_kept.city);
    m_fields.zip = loaded.OperatorZip;
    StationData &station = m_engine.station;
    // The completed texts go back into the record, so the next save or use of it starts from the
    // whole text and not from the shortened copy.
    station.OperatorName = m_fields.nom;
    station.OperatorAddress = m_fields.adresse;
    station.OperatorCity = m_fields.city;
    station.OperatorZip = loaded.OperatorZip;
    int index = m_fields.categoryIndex;
    // The first word found decides, so "C: QRP (<= 5W)" gives 2. When none is found, the index
    // selected before the load stays.
    for (const auto &[word, item] : {std::pair{u"Mono", 0}, {u"Multi", 1}, {u"QRP", 2}, {u"SWL", 3}}) {
        if (loaded.Category.contains(QStringView(word))) {
            index = item;
            break;
        }
    }
    // The file keeps 15 characters: "B: Multi op / RC" comes back whole.
    ComboBox_categorieChange(wholeText(loaded.Category, kCategories.value(index)), index);
    m_fields.operators = loaded.Operators;
    station.Operators = loaded.Operators;
    emit fieldsChanged();
}

bool StationSetup::BitBtn_OKClick()
{
    m_engine.book.UpdateTitle();
    m_engine.session.CalculClick();
    // Address, town and ZIP typed without Enter reach the record here, before the save. So do a
    // station call of three characters or fewer and an e-mail that failed its test, which their
    // own handlers do not copy.
    StationData &station = m_engine.station;
    station.ConfirmedCategory = m_fields.category;
    station.OperatorCall = m_fields.call;
    station.StationCall = m_fields.station;
    station.OperatorEmail = m_fields.email;
    station.SmtpServer = m_fields.smtp;
    station.SmtpPort = m_fields.port;
    station.SmtpSecurityMode = m_fields.smtpSecurity;
    station.Category = m_fields.category;
    station.Operators = m_fields.operators;
    station.OperatorAddress = m_fields.adresse;
    station.OperatorCity = m_fields.city;
    station.OperatorZip = m_fields.zip;
    if (!m_engine.workFile.SaveWorkFile(m_engine.info.WorkFileName))
        return false;
    m_engine.session.setCursor(m_engine.log.lastRow(), ColCall);
    emit logOpened();
    return true;
}

void StationSetup::FormActivate()
{
    UserDialogs &dialogs = m_engine.session.dialogs();
    if (dialogs.askYesNo(kMemberListQuestion)) {
        // A failed update changes only the date label; the caption and its visibility stay as they
        // were.
        if (!m_updateMembers()) {
            m_fields.dateLabel = kMemberListUpdateFailed;
            emit fieldsChanged();
            return;
        }
        // An earlier "no" in this run left its own caption on the label.
        m_fields.updateLabel = StationFields{}.updateLabel;
        m_fields.updateLabelVisible = true;
        showMemberListDate(QStringLiteral("Date des fichiers : "));
        return;
    }
    m_fields.updateLabel = QStringLiteral("La mise à jour n'a pas été effectuée");
    m_fields.updateLabelVisible = true;
    showMemberListDate(QStringLiteral("Date du fichier :"));
}

void StationSetup::showMemberListDate(const QString &prefix)
{
    // The date shown is the modification time of the file on disk, not a date read from the list's
    // contents.
    const QFileInfo list(QDir(m_engine.folders.DatabaseDir).filePath(kMemberListFileName));
    m_fields.dateLabel = list.exists()
                             ? prefix + LogFormatSettings::dateText(list.lastModified().date())
                             : prefix + QStringLiteral(" liste des membres absente");
    emit fieldsChanged();
}

void StationSetup::SpeedButton_aideClick()
{
    m_engine.session.dialogs().message(kHelpText);
}

bool StationSetup::BitBtn_init_interfacesClick()
{
    UserDialogs &dialogs = m_engine.session.dialogs();
    dialogs.message(kResetWarning);
    if (!dialogs.askYesNo(kResetQuestion))
        return false;
    const QDir programDir(m_engine.folders.ProgramDir);
    const QString memo = programDir.filePath(QStringLiteral("MERIZAN_memo.ini"));
    if (QFile::exists(memo)) {
        const QString target = programDir.filePath(QStringLiteral("MERIZAN.ini"));
        // `QFile::copy` does not overwrite an existing file, so the target has to go first.
        // Without the memo file nothing is replaced, yet the method still returns true and the
        // program ends.
        QFile::remove(target);
        QFile::copy(memo, target);
    }
    return true;
}
