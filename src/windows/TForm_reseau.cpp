/*
 * Builds the network dialog once, in its constructor, and afterwards redraws it from the
 * StationNetwork it holds by reference. That network's stateChanged signal runs refresh(), which
 * rewrites the state text and the table and refills the message list when needed. The operator's
 * input leaves by two paths: Appliquer emits the typed settings as applyRequested, while the
 * message line goes straight to the network's sendMessage(). The dialog keeps no copy of the
 * network's data outside its widgets, so the network must stay alive as long as refresh() can run.
 */
#include "TForm_reseau.h"

#include "network/StationNetwork.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order here is matched by position in refresh(): its list of cells follows the same order,
// and its test for column 5 means the clock difference. Moving a title means moving both.
const QStringList kColumns = {QStringLiteral("Poste"), QStringLiteral("Bande"), QStringLiteral("Dernier QSO"),
                              QStringLiteral("QSO"), QStringLiteral("En attente"), QStringLiteral("Écart d'horloge")};

// Turns milliseconds into signed seconds with one decimal: 2500 gives "+2.5 s" and -1200 gives
// "-1.2 s". Only the plus is added by hand, since a negative number brings its own sign.
QString clockText(qint64 offsetMs)
{
    const QString text = QStringLiteral("%1%2 s").arg(offsetMs >= 0 ? QStringLiteral("+") : QString())
                             .arg(double(offsetMs) / 1000.0, 0, 'f', 1);
    // The limit itself still passes without the warning. refresh() makes the same comparison for
    // the red colour, so the two must change together.
    return std::abs(offsetMs) > StationNetwork::kClockWarningMs ? text + QStringLiteral(" – à régler !") : text;
}

}

TForm_reseau::TForm_reseau(StationNetwork &network, QWidget *parent) : QDialog(parent), m_network(network)
{
    setObjectName(QStringLiteral("Form_reseau"));
    setWindowTitle(QStringLiteral("Réseau"));
    auto *layout = new QVBoxLayout(this);

    auto *form = new QFormLayout;
    m_server = new QLineEdit(this);
    m_server->setPlaceholderText(QStringLiteral("postgresql://zvk@192.168.1.10:5432/zvk (vide : pas de réseau)"));
    m_station = new QLineEdit(this);
    m_station->setMaxLength(16);
    m_station->setPlaceholderText(QStringLiteral("RUN, MULT…"));
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("si le serveur en demande un"));
    m_remember = new QCheckBox(QStringLiteral("Mémoriser le mot de passe"), this);
    form->addRow(QStringLiteral("Serveur"), m_server);
    form->addRow(QStringLiteral("Poste"), m_station);
    form->addRow(QStringLiteral("Mot de passe"), m_password);
    form->addRow(QString(), m_remember);
    layout->addLayout(form);
    auto *apply = new QPushButton(QStringLiteral("Appliquer"), this);
    // Buttons in a QDialog are auto-default, so Return in a line edit would click one of them.
    // With this off here and on Envoyer, Return in the message line only sends the message.
    apply->setAutoDefault(false);
    connect(apply, &QPushButton::clicked, this, [this] {
        // Server and station lose their outer blanks, but the password goes out exactly as typed
        // because a blank may belong to it. The field is emptied only after the signal has taken
        // its text, so a second click sends an empty password unless it is typed again.
        emit applyRequested(m_server->text().trimmed(), m_station->text().trimmed(), m_password->text(),
                            m_remember->isChecked());
        m_password->clear();
    });
    layout->addWidget(apply, 0, Qt::AlignRight);

    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("Label_etat"));
    m_state->setWordWrap(true);
    layout->addWidget(m_state);

    m_stations = new QTableWidget(0, int(kColumns.size()), this);
    m_stations->setHorizontalHeaderLabels(kColumns);
    m_stations->verticalHeader()->hide();
    m_stations->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_stations->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_stations, 1);

    m_messages = new QListWidget(this);
    layout->addWidget(m_messages, 1);
    auto *line = new QHBoxLayout;
    m_message = new QLineEdit(this);
    m_message->setMaxLength(200);
    m_message->setPlaceholderText(QStringLiteral("Message aux autres postes"));
    auto *send = new QPushButton(QStringLiteral("Envoyer"), this);
    send->setAutoDefault(false);
    const auto sendMessage = [this] {
        m_network.sendMessage(m_message->text());
        m_message->clear();
    };
    connect(send, &QPushButton::clicked, this, sendMessage);
    connect(m_message, &QLineEdit::returnPressed, this, sendMessage);
    line->addWidget(m_message, 1);
    line->addWidget(send);
    layout->addLayout(line);

    connect(&m_network, &StationNetwork::stateChanged, this, &TForm_reseau::refresh);
    resize(620, 480);
    // Fills the window without waiting for a first signal. It has to come after the label, the
    // table and the list are created, since refresh() uses all three.
    refresh();
}

// Only fills the two fields. Nothing is emitted, so the values take effect when Appliquer is
// clicked, and the password field and its box stay as they are.
void TForm_reseau::setSettings(const QString &server, const QString &station)
{
    m_server->setText(server);
    m_station->setText(station);
}

void TForm_reseau::refresh()
{
    QString state;
    if (!m_network.isJoined())
        state = QStringLiteral("Pas de réseau : ce poste tient son log seul.");
    else if (m_network.isOnline())
        state = QStringLiteral("Connecté à %1 comme poste %2.").arg(m_network.serverShown(), m_network.station());
    else
        state = QStringLiteral("Hors ligne (%1) : %2. Le log continue sur ce poste ; il rejoindra le serveur dès "
                               "son retour.")
                    .arg(m_network.serverShown(),
                         m_network.failure().isEmpty() ? QStringLiteral("connexion en cours") : m_network.failure());
    // The count is shown online as well as offline, but not on a computer that has joined no
    // network.
    if (m_network.isJoined())
        state += QStringLiteral("\nModifications en attente d'envoi : %1").arg(m_network.waiting());
    m_state->setText(state);

    const QVector<StationStatus> stations = m_network.stations();
    // Shrinking the row count deletes the surplus rows with their items, and setItem() below
    // replaces and deletes the old item of a cell, so repeated refreshes do not pile up items.
    m_stations->setRowCount(int(stations.size()));
    for (int row = 0; row < stations.size(); ++row) {
        const StationStatus &station = stations[row];
        const QStringList cells = {station.name,        station.band,
                                   station.lastCall,    QString::number(station.qsoCount),
                                   QString::number(station.waiting), clockText(station.clockOffsetMs)};
        for (int col = 0; col < cells.size(); ++col) {
            auto *item = new QTableWidgetItem(cells[col]);
            if (col == 5 && std::abs(station.clockOffsetMs) > StationNetwork::kClockWarningMs)
                item->setForeground(Qt::red);
            m_stations->setItem(row, col, item);
        }
    }

    const QVector<StationMessage> &messages = m_network.messages();
    // The list is rebuilt only when the number of messages differs, so a refresh caused by
    // something else leaves the reader's scroll position alone.
    if (m_messages->count() != messages.size()) {
        m_messages->clear();
        for (const StationMessage &message : messages)
            m_messages->addItem(QStringLiteral("%1  %2 : %3")
                                    .arg(message.sent.toUTC().toString(QStringLiteral("HH:mm")), message.station,
                                         message.text));
        m_messages->scrollToBottom();
    }
}
