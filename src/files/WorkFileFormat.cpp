/*
 * Converts a station and its grid rows into one byte array of fixed-size records, and back. The
 * offset table at the top is the single description of the layout, used by both directions through
 * RecordWriter and RecordReader. encode fills the station record first, then one record per grid
 * row, replacing or leaving out the QSO under correction that heldQsoOf describes. decode accepts
 * the bytes only if isStationRecord finds record 0 plausible, then rebuilds the rows and their
 * numbers. Text that exceeds its field is cut on writing, so a round trip can shorten it.
 */
#include "WorkFileFormat.h"

#include "Cp1252.h"
#include "DelphiDateTime.h"
#include "model/LogFormatSettings.h"

#include <QtEndian>

#include <cstring>

namespace {

// A text is stored as one length byte at `offset`, followed by up to `capacity` characters, so it
// occupies capacity + 1 bytes.
struct TextField {
    int offset;
    int capacity;
};

// Each offset must leave room for the length byte of the field before it: the operator call takes
// 0 + 12 + 1 bytes, so the station call starts at 13. Moving an offset or changing a capacity
// makes files already saved unreadable or misread.
constexpr TextField kOperatorCall{0, WorkFileFormat::kOperatorCallLength};
constexpr TextField kStationCall{13, WorkFileFormat::kStationCallLength};
constexpr TextField kOperatorEmail{29, 30};
constexpr TextField kSmtpServer{60, 4};
constexpr TextField kSmtpPort{65, 6};
constexpr TextField kClubName{72, 4};
constexpr TextField kMemberNumber{77, 4};
constexpr TextField kOperatorName{82, 15};
constexpr TextField kOperatorAddress{98, 30};
constexpr TextField kOperatorCity{129, 30};
constexpr TextField kOperatorZip{160, WorkFileFormat::kOperatorZipLength};
constexpr TextField kOperators{191, WorkFileFormat::kOperatorsLength};
// The operators field ends at byte 221, and bytes 222 and 223 stay zero. Date and time are 8-byte
// doubles, filling 224 to 239 right up to the band.
constexpr int kDateOffset = 224;
constexpr int kTimeOffset = 232;
constexpr TextField kBand{240, 4};
constexpr TextField kCall{245, 15};
constexpr TextField kWorkedClub{261, 4};
constexpr TextField kMember{266, 4};
constexpr TextField kRstSent{271, 3};
constexpr TextField kRstReceived{275, 3};
constexpr TextField kCategory{279, 15};
constexpr TextField kFirstName{299, 15};

constexpr double kNoDate = 0;
// Zero cannot mean "no time", because in Delphi's day fractions it is midnight.
constexpr double kNoTime = -1;

// "Liste Rouge" does not fit the 4-character member field.
const QString kListeRouge = QStringLiteral("Liste Rouge");
const QString kListeRougeStored = QStringLiteral("List");

class RecordWriter {
public:
    // Zeroing the whole record gives the gaps, the unused ends of texts and the fields never
    // written a fixed value. encode depends on it, since its buffer starts uninitialized.
    explicit RecordWriter(char *record) : m_record(record) { std::memset(record, 0, WorkFileFormat::kRecordSize); }

    void text(TextField field, const QString &value)
    {
        const QStringView cut = QStringView(value).left(field.capacity);
        // The length byte counts UTF-16 units after the cut, so the encoding has to yield exactly
        // one byte per unit. Capacities must stay below 256 to fit this byte.
        m_record[field.offset] = char(cut.size());
        Cp1252::encodeInto(cut, m_record + field.offset + 1);
    }

    // The same field of every record, copied from a record written once.
    void copy(TextField field, const char *from)
    {
        std::memcpy(m_record + field.offset, from + field.offset, size_t(field.capacity + 1));
    }

    void number(int offset, double value) { qToLittleEndian(value, m_record + offset); }

private:
    char *m_record;
};

class RecordReader {
public:
    explicit RecordReader(const char *record) : m_record(record) {}

    QString text(TextField field) const
    {
        // A plain char may be signed, which would turn a length byte of 200 into -56. The limit to
        // the capacity keeps a damaged length from reading into the next field; QSO records have
        // no other check on their lengths.
        const int length = qMin(int(static_cast<unsigned char>(m_record[field.offset])), field.capacity);
        return Cp1252::decode(m_record + field.offset + 1, length);
    }

    double number(int offset) const { return qFromLittleEndian<double>(m_record + offset); }

private:
    const char *m_record;
};

double storedDate(const QString &cell, const QDate &today)
{
    if (cell.isEmpty())
        return DelphiDateTime::fromDate(today);
    const auto date = LogFormatSettings::parseDate(cell);
    return date ? DelphiDateTime::fromDate(*date) : kNoDate;
}

double storedTime(const QString &cell, const QTime &now)
{
    if (cell.isEmpty())
        return DelphiDateTime::fromTime(now);
    const auto time = LogFormatSettings::parseTime(cell);
    return time ? DelphiDateTime::fromTime(*time) : kNoTime;
}

QString loadedDate(double value)
{
    const auto date = DelphiDateTime::toDate(value);
    return date ? LogFormatSettings::dateText(*date) : QString();
}

QString loadedTime(double value)
{
    const auto time = DelphiDateTime::toTime(value);
    return time ? LogFormatSettings::timeText(*time) : QString();
}

void writeStationFields(RecordWriter &record, const StationData &station)
{
    record.text(kOperatorCall, station.OperatorCall);
    record.text(kStationCall, station.StationCall);
    record.text(kOperatorEmail, station.OperatorEmail);
    record.text(kSmtpServer, station.SmtpServer);
    record.text(kSmtpPort, station.SmtpPort);
    record.text(kClubName, station.ClubName);
    record.text(kMemberNumber, station.MemberNumber);
    record.text(kOperatorName, station.OperatorName);
    record.text(kOperatorAddress, station.OperatorAddress);
    record.text(kOperatorCity, station.OperatorCity);
    record.text(kOperatorZip, station.OperatorZip);
}

// Every text field of the station record holds no more than its room, and
// its date and time are those a save writes: random bytes almost never do.
bool isStationRecord(const char *record)
{
    for (const TextField field : {kOperatorCall, kStationCall, kOperatorEmail, kSmtpServer, kSmtpPort, kClubName,
                                  kMemberNumber, kOperatorName, kOperatorAddress, kOperatorCity, kOperatorZip,
                                  kOperators, kCategory}) {
        // Operators and category are in the list because encode writes them into the station
        // record too. The QSO-only fields are zero there and are not examined.
        if (static_cast<unsigned char>(record[field.offset]) > field.capacity)
            return false;
    }
    const RecordReader reader(record);
    const auto saved = DelphiDateTime::toDate(reader.number(kDateOffset));
    return saved && saved->year() >= 1990 && saved->year() <= 2200
           && DelphiDateTime::toTime(reader.number(kTimeOffset));
}

// The SMTP server and port are not loaded back, so they keep the defaults of StationData.
StationData readStationFields(const RecordReader &record)
{
    StationData station;
    station.OperatorCall = record.text(kOperatorCall);
    station.StationCall = record.text(kStationCall);
    station.OperatorEmail = record.text(kOperatorEmail);
    station.ClubName = record.text(kClubName);
    station.MemberNumber = record.text(kMemberNumber);
    station.OperatorName = record.text(kOperatorName);
    station.OperatorAddress = record.text(kOperatorAddress);
    station.OperatorCity = record.text(kOperatorCity);
    station.OperatorZip = record.text(kOperatorZip);
    station.Category = record.text(kCategory);
    station.Operators = record.text(kOperators);
    return station;
}

}

namespace WorkFileFormat {

std::optional<HeldQso> heldQsoOf(const QsoChange &change)
{
    if (!change.isOpen())
        return std::nullopt;
    return HeldQso{change.row(), change.inserted(), change.before()};
}

QByteArray encode(const StationData &station, const LogRows &rows, const QString &workedClub,
                  const QDateTime &now, const std::optional<HeldQso> &held)
{
    // Row 0 is the grid's header and is never stored, so 0 can stand for "nothing skipped".
    const int skipped = held && held->inserted ? held->row : 0;
    // The station record takes the place of the header row, so the record count equals
    // rows.size(), less one for a skipped row. With 5 rows and inserted row 2 held, 4 records
    // remain: the station and rows 1, 3 and 4. `rows` must not be empty, and a skipped row must
    // lie inside it, or the loop would not fill the buffer exactly.
    QByteArray bytes((rows.size() - (skipped ? 1 : 0)) * kRecordSize, Qt::Uninitialized);

    RecordWriter header(bytes.data());
    writeStationFields(header, station);
    header.text(kOperators, station.Operators);
    header.number(kDateOffset, DelphiDateTime::fromDate(now.date()));
    header.number(kTimeOffset, DelphiDateTime::fromTime(now.time()));
    header.text(kCategory, station.Category);

    // Fields every QSO record repeats, encoded once.
    char repeated[kRecordSize];
    RecordWriter repeatedFields(repeated);
    repeatedFields.text(kOperators, station.Operators);
    repeatedFields.text(kWorkedClub, workedClub);
    repeatedFields.text(kCategory, station.Category);

    // Counts records apart from rows, since the two drift by one after a skipped row.
    int record = 1;
    for (int row = 1; row < rows.size(); ++row) {
        if (row == skipped)
            continue;
        const LogModel::Row &cells = held && row == held->row ? held->before : rows[row];
        RecordWriter writer(bytes.data() + record++ * kRecordSize);
        writer.copy(kOperators, repeated);
        // Stamps come from the single `now` passed in, so blank cells and the station record agree
        // within one save.
        writer.number(kDateOffset, storedDate(cells[ColDate], now.date()));
        writer.number(kTimeOffset, storedTime(cells[ColTime], now.time()));
        writer.text(kBand, cells[ColBand]);
        writer.text(kCall, cells[ColCall]);
        writer.copy(kWorkedClub, repeated);
        writer.text(kMember, cells[ColMember]);
        writer.text(kRstSent, cells[ColRstSent]);
        writer.text(kRstReceived, cells[ColRstReceived]);
        writer.copy(kCategory, repeated);
        writer.text(kFirstName, cells[ColFirstName]);
    }
    return bytes;
}

std::optional<Content> decode(const QByteArray &bytes)
{
    // Integer division ignores a partial last record: 1000 bytes give 3 whole records, hence 2
    // rows, and the 16 bytes left over set `cut`.
    const int records = int(bytes.size() / kRecordSize);
    if (records < 1 || !isStationRecord(bytes.constData()))
        return std::nullopt;

    Content content;
    content.station = readStationFields(RecordReader(bytes.constData()));
    content.rows.reserve(records - 1);
    for (int r = 1; r < records; ++r) {
        const RecordReader record(bytes.constData() + r * kRecordSize);
        LogModel::Row row;
        row[ColDate] = loadedDate(record.number(kDateOffset));
        row[ColTime] = loadedTime(record.number(kTimeOffset));
        row[ColBand] = record.text(kBand);
        // Row numbers are not stored; they follow from the position of the record, so a row left
        // out by encode leaves no hole.
        row[ColNr] = QString::number(r);
        row[ColCall] = record.text(kCall);
        row[ColMember] = record.text(kMember);
        // Writing cut "Liste Rouge" to its first 4 characters, and this restores it. A member cell
        // that really held "List" would change as well.
        if (row[ColMember] == kListeRougeStored)
            row[ColMember] = kListeRouge;
        row[ColRstSent] = record.text(kRstSent);
        row[ColRstReceived] = record.text(kRstReceived);
        row[ColFirstName] = record.text(kFirstName);
        content.rows.append(std::move(row));
    }
    if (records > 1)
        content.workedClub = RecordReader(bytes.constData() + (records - 1) * kRecordSize).text(kWorkedClub);
    content.cut = bytes.size() % kRecordSize != 0;
    return content;
}

}
