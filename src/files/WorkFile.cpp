/*
 * Moves the log, the station and the worked club between the objects in the context and a working
 * file, whose layout WorkFileFormat handles. Saves are either direct or handed to a
 * BackgroundSaver as a captured copy; direct saves, loads and a change of working file first wait
 * for what is queued, so files are touched in the order asked. Results for the working file meet
 * in noteWorkingFileSave(), which keeps m_failing and the notice in step. A load checks the whole
 * file before it changes anything, then replaces the rows, restores the station, picks the band
 * and only then announces the log.
 */
#include "WorkFile.h"

#include "BackgroundSaver.h"
#include "WorkFileFormat.h"
#include "platform/AtomicFile.h"
#include "platform/UserDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kLogUnchanged = QStringLiteral("Le log en cours n'a pas été modifié.");

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString saveFailureText(const QString &path, const QString &reason)
{
    return QStringLiteral("Le fichier de travail %1 n'a pas pu être enregistré (%2).\n"
                          "Le fichier précédent est resté intact.")
        .arg(nativePath(path), reason);
}

// The row a cut file lacks: what the log window gives each new QSO row.
LogModel::Row newEntryRow(int number, const QString &band)
{
    LogModel::Row row;
    row[ColNr] = QString::number(number);
    row[ColBand] = band;
    row[ColRstReceived] = kDefaultRst;
    row[ColRstSent] = kDefaultRst;
    return row;
}

}

WorkFile::WorkFile(Context context, QObject *parent) : QObject(parent), m_context(context) {}

WorkFile::~WorkFile() = default;

// Reads the live context, so it must run on the thread that edits the log; background saves encode
// a captured copy instead.
QByteArray WorkFile::encode() const
{
    return WorkFileFormat::encode(m_context.station, m_context.log.rows(), m_context.info.WorkedClub, m_now(),
                                  WorkFileFormat::heldQsoOf(m_context.change));
}

void WorkFile::reportSaveFailure(const QString &path, const QString &reason)
{
    m_context.dialogs.error(saveFailureText(path, reason));
}

bool WorkFile::SaveWorkFile(const QString &path)
{
    // A background write still queued must not land after this one.
    waitForSaves();
    // The test compares strings, so `path` must be spelled as in WorkFileName, the absolute path
    // set by useAsWorkingFile(). Saving a copy elsewhere writes no companion and leaves the notice
    // alone.
    if (m_companion && path == m_context.info.WorkFileName) {
        const Companion companion = m_companion(path);
        if (companion.content)
            AtomicFile::write(companion.path, companion.content());
    }
    const auto failure = AtomicFile::write(path, encode());
    if (failure)
        reportSaveFailure(path, *failure);
    // Only the working file changes the notice, but a failure shows a box for whichever path was
    // asked.
    if (path == m_context.info.WorkFileName)
        noteWorkingFileSave(failure.value_or(QString()));
    return !failure;
}

void WorkFile::saveAfterQso(const QString &path)
{
    const Companion companion = m_companion ? m_companion(path) : Companion{};
    if (m_saver) {
        // A copy of the log costs a pointer per chunk of rows; encoding a
        // long log would cost the keys a frame or more.
        m_saver->save(path, [station = m_context.station, rows = m_context.log.rows(),
                             workedClub = m_context.info.WorkedClub, now = m_now(),
                             held = WorkFileFormat::heldQsoOf(m_context.change), companion] {
            // Written from inside the content function, which the saver calls just before it
            // writes the working file; that keeps the two in order on one thread.
            if (companion.content)
                AtomicFile::write(companion.path, companion.content());
            return WorkFileFormat::encode(station, rows, workedClub, now, held);
        });
        return;
    }
    if (companion.content)
        AtomicFile::write(companion.path, companion.content());
    const auto failure = AtomicFile::write(path, encode());
    // Reports through the same path as the saver's signals, so both modes give the same box and
    // notice.
    qsoSaveDone(path, failure.value_or(QString()));
}

// m_failing must be tested before noteWorkingFileSave() sets it. Three failed saves in a row give
// one box and three updates of the notice; after a success, the next failure opens a box again.
void WorkFile::qsoSaveDone(const QString &path, const QString &failure)
{
    // Saving after every QSO, a full disk fails every time: one box beside
    // the window says it when it starts, then the notice stays in sight;
    // neither takes the keys of the next call.
    if (!failure.isEmpty() && !m_failing) {
        m_context.dialogs.errorAside(saveFailureText(path, failure)
                                + QStringLiteral("\nLes QSO restent dans la grille : ils seront tous écrits au "
                                                 "premier enregistrement réussi."));
    }
    noteWorkingFileSave(failure);
}

void WorkFile::noteWorkingFileSave(const QString &failure)
{
    // A success is announced only if it ends a failure, so ordinary saves emit nothing.
    if (failure.isEmpty()) {
        if (m_failing) {
            m_failing = false;
            emit saveNoticeChanged(QString());
        }
        return;
    }
    m_failing = true;
    emit saveNoticeChanged(QStringLiteral(" LOG NON ENREGISTRÉ (%1) : libérez de la place ou changez de support ; "
                                          "les QSO de la grille seront écrits au prochain enregistrement réussi. ")
                               .arg(failure));
}

void WorkFile::setBackgroundSaving(bool on)
{
    if (!on) {
        // Destroying the saver writes what is still queued and joins its thread, so this call can
        // last as long as those writes.
        m_saver.reset();
        return;
    }
    // Keeps the running saver when already on; a new one would first have to drain the old, and
    // its connections are in place.
    if (m_saver)
        return;
    m_saver = std::make_unique<BackgroundSaver>();
    connect(m_saver.get(), &BackgroundSaver::saveFailed, this, &WorkFile::qsoSaveDone);
    connect(m_saver.get(), &BackgroundSaver::saved, this, [this](const QString &path) { qsoSaveDone(path, {}); });
}

// Without a saver there is nothing to wait for, as each save has then finished before returning.
void WorkFile::waitForSaves()
{
    if (m_saver)
        m_saver->waitUntilIdle();
}

bool WorkFile::LoadWorkFile(const QString &path)
{
    // The file asked for may be one with a write still queued; reading it now would give the log
    // without its latest QSO.
    waitForSaves();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_context.dialogs.error(QStringLiteral("Le fichier %1 ne peut pas être ouvert (%2).\n%3")
                                    .arg(nativePath(path), file.errorString(), kLogUnchanged));
        return false;
    }
    // Read one byte past the limit, so that neither a huge file nor an
    // endless one (a device) is read whole.
    const QByteArray bytes = file.read(WorkFileFormat::kMaxFileSize + 1);
    if (bytes.size() > WorkFileFormat::kMaxFileSize) {
        m_context.dialogs.error(QStringLiteral("Le fichier %1 est trop grand pour un fichier de concours ZVK "
                                               "(plus de %2 enregistrements).\n%3")
                                    .arg(nativePath(path), QString::number(WorkFileFormat::kMaxRecords),
                                         kLogUnchanged));
        return false;
    }
    auto content = WorkFileFormat::decode(bytes);
    // The read error is checked as well as the decoding: bytes from a read that broke off could
    // still decode as a shorter log. Nothing in the context has been changed up to here, which is
    // what lets the messages say the log is untouched.
    if (file.error() != QFileDevice::NoError || !content) {
        m_context.dialogs.error(QStringLiteral("Le fichier %1 n'est pas un fichier de concours ZVK lisible "
                                               "(vide, tronqué ou d'un autre format).\n%2")
                                    .arg(nativePath(path), kLogUnchanged));
        return false;
    }

    const bool cut = content->cut;
    // Counted before the entry row is added and the rows are moved away: with 120 complete QSO the
    // new row is number 121 and the message still says 120.
    const qsizetype kept = content->rows.size();
    // The band given here is provisional: selectBandOfEntryRow() sets it again from the rig, or
    // from the row before when the last row is above 1.
    if (cut)
        content->rows.append(newEntryRow(int(kept) + 1, m_context.bands.rowBandName()));
    if (content->rows.isEmpty())
        m_context.log.clearRows();
    else
        m_context.log.replaceRows(std::move(content->rows));
    m_context.info.WorkedClub = content->workedClub;
    restoreStation(content->station);
    // Needs the new rows in place, since it works on the last one, and comes before logLoaded() so
    // that listeners see the final band.
    selectBandOfEntryRow();
    emit logLoaded();
    // Told last, once the log is loaded and announced: a cut file is a successful load with a
    // warning, and returns true.
    if (cut) {
        m_context.dialogs.error(QStringLiteral("Le fichier %1 était incomplet : il a été coupé au milieu d'un "
                                               "enregistrement.\nSes %2 QSO complets ont été gardés et une "
                                               "nouvelle ligne de saisie a été ajoutée ; vérifiez le dernier QSO.")
                                    .arg(nativePath(path))
                                    .arg(kept));
    }
    return true;
}

void WorkFile::useAsWorkingFile(const QString &path)
{
    // Lets writes for the previous working file finish before the name changes and before
    // leftovers are cleared away.
    waitForSaves();
    const QFileInfo file(path);
    // Kept absolute, so a later change of the current directory does not move the saves.
    m_context.info.WorkFileName = file.absoluteFilePath();
    m_context.info.WorkFileTitle = file.fileName();
    AtomicFile::removeLeftovers(path);
    // What failed was the file before; the next save speaks for this one.
    noteWorkingFileSave(QString());
    emit workingFileChosen(m_context.info.WorkFileName);
}

// Copies field by field into the existing object, which others hold by reference. A field not
// listed here keeps its present value, so a new one saved in the file must be added.
void WorkFile::restoreStation(const StationData &loaded)
{
    StationData &station = m_context.station;
    station.OperatorCall = loaded.OperatorCall;
    station.StationCall = loaded.StationCall;
    station.OperatorEmail = loaded.OperatorEmail;
    station.ClubName = loaded.ClubName;
    station.MemberNumber = loaded.MemberNumber;
    station.OperatorName = loaded.OperatorName;
    station.OperatorAddress = loaded.OperatorAddress;
    station.OperatorCity = loaded.OperatorCity;
    station.OperatorZip = loaded.OperatorZip;
    station.Category = loaded.Category;
    station.Operators = loaded.Operators;
    emit stationLoaded();
}

void WorkFile::selectBandOfEntryRow()
{
    LogModel &log = m_context.log;
    Bands &bands = m_context.bands;
    const int last = log.lastRow();
    // Without a rig the entry row follows the QSO before it: with last = 5, row 5 takes the band
    // of row 4. With last = 1 there is none to follow and the row keeps its own band, which then
    // becomes the current one.
    if (!m_context.rig.onLine) {
        if (last > 1)
            log.setCell(ColBand, last, log.cells(ColBand, last - 1));
        bands.CurrentBand = BandIndexOfName(log.cells(ColBand, last));
        return;
    }
    const int band = BandOfFrequency(m_context.rig.RigFrequency);
    // BandOfFrequency() giving 0 falls back to band 1, so with the rig on line CurrentBand is not
    // 0.
    bands.CurrentBand = band ? band : 1;
    log.setCell(ColBand, last, bands.rowBandName());
}
