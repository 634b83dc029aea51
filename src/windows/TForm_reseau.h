#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class StationNetwork;

// The "Réseau" window: the server and its state, the station's computers
// (band, last QSO, QSO count, changes waiting, clock difference), and a
// short message line between them. The settings typed here are applied by
// the program.
class TForm_reseau : public QDialog {
    Q_OBJECT
public:
    explicit TForm_reseau(StationNetwork &network, QWidget *parent = nullptr);

    void setSettings(const QString &server, const QString &station);
    // Brings everything shown up to date with the network.
    void refresh();

    QTableWidget *stationsTable() const { return m_stations; }
    QLabel *stateLabel() const { return m_state; }

signals:
    // "Appliquer": an empty server leaves the network. The password is
    // never kept by this window.
    void applyRequested(const QString &server, const QString &station, const QString &password, bool remember);

private:
    StationNetwork &m_network;
    QLineEdit *m_server = nullptr;
    QLineEdit *m_station = nullptr;
    QLineEdit *m_password = nullptr;
    QCheckBox *m_remember = nullptr;
    QLabel *m_state = nullptr;
    QTableWidget *m_stations = nullptr;
    QListWidget *m_messages = nullptr;
    QLineEdit *m_message = nullptr;
};
