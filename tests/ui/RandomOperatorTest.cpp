// An operator who types anything: a seeded stream of the grid's keys and
// clicks, and of the tool bar's log commands, into the real log window with
// every box answered. Whatever he did, the program is still there, and the
// working file holds only whole QSOs scored as a full recalculation scores
// them. ZVK_RANDOM_SEEDS (comma-separated) replaces the fixed seeds.

#include "LogWindowFixture.h"

#include "entry/CellInput.h"
#include "files/WorkFileFormat.h"
#include "model/LogFormatSettings.h"
#include "windows/LogGrid.h"

#include "support/TestFiles.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int kActions = 2500;

QList<quint32> seeds()
{
    QList<quint32> chosen;
    for (const QString &seed : qEnvironmentVariable("ZVK_RANDOM_SEEDS").split(u',', Qt::SkipEmptyParts))
        chosen << seed.trimmed().toUInt();
    return chosen.isEmpty() ? QList<quint32>{11, 111, 2026, 31337} : chosen;
}

class RandomOperatorTest : public LogWindowFixture {
protected:
    void act(QRandomGenerator &random)
    {
        static const QString characters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789/ -*.");
        static const int keys[] = {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_Up,
                                   Qt::Key_Down,   Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Home,
                                   Qt::Key_End,    Qt::Key_Delete,    Qt::Key_F11};
        static const char *buttons[] = {"SpeedButton_inserer", "SpeedButton_supprimer", "SpeedButton_direct",
                                        "SpeedButton_differe", "SpeedButton_calcul"};
        const int pick = int(random.bounded(100));
        if (pick < 60) {
            type(QString(characters[int(random.bounded(characters.size()))]));
        } else if (pick < 85) {
            press(keys[random.bounded(int(std::size(keys)))]);
        } else if (pick < 88) {
            press(Qt::Key_Plus, Qt::KeypadModifier);
        } else if (pick < 90) {
            press(Qt::Key_W, Qt::AltModifier);
        } else if (pick < 97) {
            const int row = 1 + int(random.bounded(engine.log.lastRow()));
            clickCell(row, int(random.bounded(kLogColumnCount)));
        } else {
            auto *button = window.findChild<QToolButton *>(
                QString::fromLatin1(buttons[random.bounded(int(std::size(buttons)))]));
            if (button->isEnabled())
                button->click();
            QCoreApplication::processEvents();
        }
    }

    void expectWholeQsos(const QVector<LogModel::Row> &rows, int count)
    {
        for (int row = 0; row < count; ++row) {
            const LogModel::Row &qso = rows[row];
            SCOPED_TRACE("QSO " + std::to_string(row + 1) + " " + qso[ColCall].toStdString());
            EXPECT_TRUE(CellInput::isCall(qso[ColCall]));
            EXPECT_TRUE(LogFormatSettings::parseDate(qso[ColDate]));
            EXPECT_TRUE(LogFormatSettings::parseTime(qso[ColTime]));
            EXPECT_TRUE(CellInput::isLoggedBand(qso[ColBand])) << qso[ColBand].toStdString();
            EXPECT_TRUE(CellInput::fits(ColRstReceived, qso[ColRstReceived]));
            EXPECT_TRUE(CellInput::fits(ColRstSent, qso[ColRstSent]));
            EXPECT_TRUE(CellInput::fits(ColMember, qso[ColMember]));
        }
    }
};

TEST_F(RandomOperatorTest, RandomKeysLeaveOnlyWholeQsos)
{
    for (const quint32 seed : seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine.session.setRealTimeMode(true);
        startWith({{"80", "F6QQQ", "1234", "10:10"}, {"40", "F5ABC", "77", "10:20"}});
        QRandomGenerator random(seed);
        for (int action = 0; action < kActions; ++action)
            act(random);
        // The last change is settled as leaving its row settles it.
        clickCell(engine.log.lastRow(), ColCall);
        ASSERT_TRUE(window.isVisible());
        ASSERT_TRUE(engine.commands.Enregistrer1Click());

        const auto saved = WorkFileFormat::decode(TestFiles::read(engine.info.WorkFileName));
        ASSERT_TRUE(saved);
        expectWholeQsos(saved->rows, int(saved->rows.size()) - 1);
        QVector<LogModel::Row> shown;
        for (int row = 1; row < engine.log.lastRow(); ++row)
            shown << engine.log.row(row);
        expectWholeQsos(shown, int(shown.size()));
        const QString score = window.scoreLabel()->text();
        EXPECT_EQ(score, engine.calculator.RecalculateScore());
    }
}

}
