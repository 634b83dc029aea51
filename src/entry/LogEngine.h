#pragma once

#include "EnterSendsMessages.h"
#include "EntryKeys.h"
#include "EntryModes.h"
#include "FunctionKeys.h"
#include "LogBook.h"
#include "LogCommands.h"
#include "LogSession.h"
#include "check/CallCheck.h"
#include "files/ProgramFolders.h"
#include "files/WorkFile.h"
#include "files/WorkFileInfo.h"
#include "keyer/KeyerState.h"
#include "keyer/MessageMemories.h"
#include "keyer/NoCwSender.h"
#include "model/Bands.h"
#include "model/LogModel.h"
#include "model/RigState.h"
#include "model/StationData.h"
#include "network/StationNetwork.h"
#include "rig/BandButtons.h"
#include "rig/RigLink.h"
#include "rules/CountryResolver.h"
#include "rules/MemberDatabase.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"

class Clock;
class UserDialogs;

// The program's state and the logic of the log window, owned in one place
// and wired together: the log, the station, the rules, the working file and
// the handlers of the grid's keys and commands. No widget: the window and
// the tests drive the same object.
class LogEngine {
public:
    LogEngine(const ProgramFolders &folders, UserDialogs &dialogs, const Clock &clock,
              const QString &programVersion);

    // The keyer and the rig, once they exist; until then nothing is keyed and
    // the band keys change the log only.
    void setCwSender(CwSender &sender) { m_cw.plug(sender); }
    // The keyer switched off by the operator: the keys send nothing.
    void unplugCwSender() { m_cw.plug(m_noCw); }
    void setRigLink(RigLink &rig) { m_rig.plug(rig); }

    ProgramFolders folders;
    StationData station;
    WorkFileInfo info;
    Bands bands;
    RigState rig;
    KeyerState keyer;
    MessageMemories memories;
    LogModel log;
    QsoChange change{log};

    MemberDatabase members;
    CountryResolver countries;
    QsoScorer scorer;
    ScoreCalculator calculator;
    WorkFile workFile;
    LogBook book;
    CallCheck callCheck{log};
    // The station's shared log, when a server is set; otherwise idle.
    StationNetwork network{log, change, workFile, info};

private:
    NoCwSender m_noCw;
    NoRigLink m_noRig;
    CwSenderSlot m_cw{m_noCw};
    RigLinkSlot m_rig{m_noRig};

public:
    BandButtons bandButtons;
    LogSession session;
    EntryKeys entryKeys;
    FunctionKeys functionKeys;
    EnterSendsMessages enterSends{session, entryKeys, functionKeys};
    EntryModes entryModes;
    LogCommands commands;
};
