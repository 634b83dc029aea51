#pragma once

class LogSession;

// The commands of the log window's tool bar and menu that change the log:
// delete and insert a QSO, save, open another working file.
class LogCommands {
public:
    explicit LogCommands(LogSession &session) : m_session(session) {}

    // `selectionBottom` is the lowest row of the grid's selection.
    void SupprimerClick(int selectionBottom);
    void InsererClick();
    bool Enregistrer1Click();
    void Ouvrir1Click();

private:
    LogSession &m_session;
};
