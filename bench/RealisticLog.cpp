/*
 * Fills a LogModel with a made-up contest log for the benchmarks. shuffledCalls() reads and
 * shuffles the call list, a ContactDrawer walks through that list and varies the contacts at
 * random, and buildRealisticLog() chooses band, repeat and time for each row before writing its
 * cells. The shuffle and the drawer have fixed seeds and their draws are taken in a fixed order,
 * so adding, removing or moving one draw changes the rows that follow it.
 */
#include "RealisticLog.h"

#include "model/LogFormatSettings.h"
#include "model/LogModel.h"
#include "rules/MemberDatabase.h"
#include "rules/QsoScorer.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <array>
#include <random>

namespace {

const std::array<QString, 5> kContestBands = {
    QStringLiteral("80"), QStringLiteral("40"), QStringLiteral("20"),
    QStringLiteral("15"), QStringLiteral("10"),
};

const std::array<QString, 8> kFirstNames = {
    QStringLiteral("Jean"),  QStringLiteral("Michel"),  QStringLiteral("Alain"),
    QStringLiteral("Pierre"), QStringLiteral("Bernard"), QStringLiteral("Claude"),
    QStringLiteral("Daniel"), QStringLiteral("Gérard"),
};

// The plain calls in a fixed shuffled order, so that every log takes distinct
// calls and only the repeats we draw on purpose are duplicates. The list's own
// portable calls are left out: we add our share of them ourselves.
const QStringList &shuffledCalls()
{
    // The lambda runs once, at the first call. The list then lives until the program ends, which
    // is why a ContactDrawer can hold a reference to it.
    static const QStringList calls = [] {
        QFile file(QStringLiteral(ZVK_MASTER_SCP));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("zvk_bench: cannot read %s", ZVK_MASTER_SCP);
        QStringList list;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QString call = QString::fromLatin1(line).trimmed();
            if (!call.isEmpty() && !call.startsWith(u'#') && !call.contains(u'/'))
                list.append(call);
        }
        // The standard fixes the numbers this generator gives but not how std::shuffle uses them,
        // so another standard library may give another order.
        std::mt19937 shuffle(20240113);
        std::shuffle(list.begin(), list.end(), shuffle);
        return list;
    }();
    return calls;
}

// What the operator types for one contact: call, member number, first name.
struct Contact {
    QString call;
    QString member;
    QString firstName;
};

class ContactDrawer {
public:
    // The list is taken again from its start once it runs out: a longer log
    // works the same stations again, but on another band, as a real one does.
    explicit ContactDrawer(int qsoCount) : m_calls(shuffledCalls())
    {
        // A band gets at most a fifth of the QSOs, rounded up: 10000 QSOs ask for 2001 calls here.
        // With that many, no list entry comes up twice as a fresh contact on one band. An empty
        // list stops here too, before fresh() divides by its size.
        if (qsoCount / int(kContestBands.size()) + 1 > m_calls.size())
            qFatal("zvk_bench: only %lld calls for %d QSOs", qlonglong(m_calls.size()), qsoCount);
    }

    bool chance(double probability) { return std::bernoulli_distribution(probability)(m_random); }
    int below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(m_random); }

    Contact fresh()
    {
        // The index runs on from band to band and wraps only at the end of the list.
        Contact contact{m_calls.at(m_next++ % m_calls.size()), kNonMember, {}};
        if (chance(0.03))
            contact.call = portableForm(contact.call);
        if (chance(0.15)) {
            contact.member = QString::number(1 + below(2999));
            contact.firstName = kFirstNames[size_t(below(int(kFirstNames.size())))];
        } else if (chance(0.005)) {
            // Reached only by the 85% who are not members, so about 0.4% of the fresh contacts.
            contact.member = kDeceased;
        } else if (chance(0.005)) {
            contact.member = kListeRouge;
        }
        return contact;
    }

private:
    QString portableForm(const QString &call)
    {
        switch (below(4)) {
        case 0:
            return call + QStringLiteral("/P");
        case 1:
            return QStringLiteral("EA8/") + call;
        case 2:
            return call + QStringLiteral("/QRP");
        default:
            return call + QStringLiteral("/M");
        }
    }

    const QStringList &m_calls;
    qsizetype m_next = 0;
    std::mt19937 m_random{73};
};

void writeRow(LogModel &log, int row, const LogModel::Row &cells)
{
    for (int col = 0; col < kLogColumnCount; ++col)
        log.setCell(col, row, cells[size_t(col)]);
}

}

void buildRealisticLog(LogModel &log, int qsoCount)
{
    ContactDrawer drawer(qsoCount);
    QDateTime clock(QDate(2024, 1, 13), QTime(6, 0));
    int band = -1;
    QVector<Contact> workedOnBand; // the repeats are drawn from these

    log.clearRows();
    // Row 0 is not written here, the QSOs take rows 1 to qsoCount and the entry row follows: 1000
    // QSOs need 1002 rows.
    log.setRowCount(qsoCount + 2);
    for (int row = 1; row <= qsoCount; ++row) {
        // Integer division cuts the log into five blocks. With 1000 QSOs, row 200 gives 995 / 1000
        // = 0, row 201 gives 1 and row 1000 gives 4.
        const int bandIndex = (row - 1) * int(kContestBands.size()) / qsoCount;
        if (bandIndex != band) {
            band = bandIndex;
            workedOnBand.clear();
        }
        const bool repeat = !workedOnBand.isEmpty() && drawer.chance(0.08);
        const Contact contact = repeat ? workedOnBand.at(drawer.below(int(workedOnBand.size())))
                                       : drawer.fresh();
        // Repeats are added as well, so a call worked twice is twice as likely to be drawn again.
        workedOnBand.append(contact);
        // The step is 20 to 69 seconds. A long log passes midnight, and the date cell follows.
        clock = clock.addSecs(20 + drawer.below(50));

        LogModel::Row cells;
        cells[ColDate] = LogFormatSettings::dateText(clock.date());
        cells[ColTime] = LogFormatSettings::timeText(clock.time());
        cells[ColBand] = kContestBands[size_t(bandIndex)];
        cells[ColNr] = QString::number(row);
        cells[ColCall] = contact.call;
        cells[ColMember] = contact.member;
        cells[ColRstReceived] = kDefaultRst;
        cells[ColRstSent] = kDefaultRst;
        cells[ColFirstName] = contact.firstName;
        writeRow(log, row, cells);
    }

    const int entryRow = qsoCount + 1;
    log.setCell(ColNr, entryRow, QString::number(entryRow));
    log.setCell(ColBand, entryRow, kContestBands.back());
}
