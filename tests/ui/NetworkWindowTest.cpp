#include "LogWindowFixture.h"

#include "network/SharedLog.h"
#include "windows/LogGrid.h"
#include "windows/TForm_reseau.h"

#include <QLabel>
#include <QTableWidget>
#include <QTcpServer>
#include <QTest>

namespace {

using NetworkWindowTest = LogWindowFixture;

TEST_F(NetworkWindowTest, HeaderWindowAndRowHintTellTheStationsState)
{
    EXPECT_TRUE(window.networkLabel()->isHidden());

    // A server that refuses the connection: the QSO is logged here and waits.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString server = QStringLiteral("postgresql://zvk:secret@127.0.0.1:%1/zvk").arg(probe.serverPort());
    probe.close();
    ASSERT_TRUE(engine.network.join(server, QStringLiteral("RUN")));
    type(QStringLiteral("F6QQQ\r"));
    ASSERT_EQ(cell(ColCall, 1), QStringLiteral("F6QQQ"));

    ASSERT_TRUE(QTest::qWaitFor([&] {
        return window.networkLabel()->text() == QStringLiteral("Réseau : hors ligne – 1 QSO en attente");
    }, 20000)) << window.networkLabel()->text().toStdString();
    EXPECT_FALSE(window.networkLabel()->isHidden());
    EXPECT_EQ(window.Grille()->model()->data(viewIndex(1, ColCall), Qt::ToolTipRole).toString(),
              QStringLiteral("Poste : RUN"));

    TForm_reseau reseau(engine.network);
    const QString state = reseau.stateLabel()->text();
    EXPECT_TRUE(state.startsWith(QStringLiteral("Hors ligne (zvk@127.0.0.1:"))) << state.toStdString();
    EXPECT_TRUE(state.contains(QStringLiteral("serveur injoignable"))) << state.toStdString();
    EXPECT_TRUE(state.contains(QStringLiteral("Modifications en attente d'envoi : 1")));
    EXPECT_FALSE(state.contains(QStringLiteral("secret")));

    engine.network.leave();
    EXPECT_TRUE(window.networkLabel()->isHidden());
    EXPECT_EQ(reseau.stateLabel()->text(), QStringLiteral("Pas de réseau : ce poste tient son log seul."));
}

}
