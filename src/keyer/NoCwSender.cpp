/*
 * Empties the keyer's pending text unsent, and displays what it held unless only blanks.
 */
#include "NoCwSender.h"

#include "KeyerState.h"
#include "platform/UserDialogs.h"

void NoCwSender::SendCwMessage()
{
    const QString text = m_keyer.CwMessageBuffer.trimmed();
    m_keyer.CwMessageBuffer.clear();
    if (!text.isEmpty())
        m_dialogs.setKeyerDisplay(kKeyerNotUsed + text);
}
