#include "network/ServerAddress.h"
#include "network/SharedChange.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedRecordTest, CarriesTheQsoCellsAndRefusesWhatNoLogHolds)
{
    LogModel::Row row;
    row[ColDate] = QStringLiteral("14/03/2026");
    row[ColTime] = QStringLiteral("10:05");
    row[ColBand] = QStringLiteral("40");
    row[ColNr] = QStringLiteral("12");
    row[ColCall] = QStringLiteral("F6QQQ");
    row[ColMember] = QStringLiteral("1234*");
    row[ColRstReceived] = QStringLiteral("599");
    row[ColRstSent] = QStringLiteral("579");
    row[ColPoints] = QStringLiteral("5");
    row[ColMultiplier] = QStringLiteral("*** DUPE ***");
    row[ColFirstName] = QStringLiteral("Jérôme \"Jo\"\t");

    const auto back = SharedRecord::decode(SharedRecord::encode(row));
    ASSERT_TRUE(back);
    // Number, points and mark are each computer's own.
    EXPECT_EQ(*back, SharedRecord::carried(row));
    EXPECT_TRUE((*back)[ColPoints].isEmpty());
    EXPECT_EQ((*back)[ColFirstName], row[ColFirstName]);

    for (const char *bad : {"", "[]", "{\"indicatif\": 5}", "{\"indicatif\": \"F6\\nQQQ\"}", "not json"})
        EXPECT_FALSE(SharedRecord::decode(QString::fromUtf8(bad))) << bad;
    EXPECT_FALSE(SharedRecord::decode(QStringLiteral("{\"prenom\": \"%1\"}").arg(QString(65, u'x'))));
}

TEST(QsoOrderTest, ByMinuteThenByTheServersNumberUnnumberedLast)
{
    LogModel::Row early;
    early[ColDate] = QStringLiteral("14/03/2026");
    early[ColTime] = QStringLiteral("10:05");
    LogModel::Row late = early;
    late[ColTime] = QStringLiteral("10:06");
    LogModel::Row nextDay = early;
    nextDay[ColDate] = QStringLiteral("15/03/2026");
    nextDay[ColTime] = QStringLiteral("00:01");

    EXPECT_LT(QsoOrder::of(early, 90), QsoOrder::of(late, 3));
    EXPECT_LT(QsoOrder::of(late, 3), QsoOrder::of(nextDay, 1));
    EXPECT_LT(QsoOrder::of(early, 3), QsoOrder::of(early, 4));
    EXPECT_LT(QsoOrder::of(early, 4), QsoOrder::of(early, 0));
    EXPECT_FALSE(QsoOrder::of(early, 0) < QsoOrder::of(early, 0));
}

TEST(ServerAddressTest, ReadsPostgresUrisAndNeverShowsThePassword)
{
    struct Case {
        const char *uri;
        bool valid;
        const char *shown;
    };
    const Case cases[] = {
        {"postgresql://zvk@192.168.1.10:5432/zvk", true, "zvk@192.168.1.10:5432/zvk"},
        {"postgres://op:secret@serveur/station", true, "op@serveur:5432/station"},
        {"postgresql://10.0.0.2", true, "zvk@10.0.0.2:5432/zvk"},
        {"http://serveur/zvk", false, ""},
        {"postgresql:///zvk", false, ""},
        {"192.168.1.10", false, ""},
    };
    for (const Case &c : cases) {
        QString error;
        const auto address = ServerAddress::parse(QString::fromUtf8(c.uri), &error);
        EXPECT_EQ(bool(address), c.valid) << c.uri;
        if (address) {
            EXPECT_EQ(address->shown(), QString::fromUtf8(c.shown));
            EXPECT_FALSE(address->shown().contains(QStringLiteral("secret")));
        } else {
            EXPECT_FALSE(error.isEmpty()) << c.uri;
        }
    }
}

}
