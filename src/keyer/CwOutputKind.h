#pragma once

#include <QString>

#include <array>

// Where the keyer's Morse goes out, as the interface window offers it. The
// serial port's DTR/RTS lines are keyed element by element (KeyLine); the
// others key whole characters by themselves and are handed text (CwOutput).
enum class CwOutputKind { SerialLines, Rigctld, Cwdaemon, WinKeyer };

struct CwOutputChoice {
    CwOutputKind kind;
    const char16_t *iniValue; // [Keyer] Sortie_CW
    const char16_t *label;    // the "Sortie CW" list of the interface window
};

inline constexpr std::array<CwOutputChoice, 4> kCwOutputChoices = {{
    {CwOutputKind::SerialLines, u"Serie", u"Port série (DTR/RTS)"},
    {CwOutputKind::Rigctld, u"Rigctld", u"Transceiver (rigctld)"},
    {CwOutputKind::Cwdaemon, u"Cwdaemon", u"cwdaemon"},
    {CwOutputKind::WinKeyer, u"WinKeyer", u"Keyer WinKeyer"},
}};

// An unknown or empty value is today's serial keyer.
inline CwOutputKind cwOutputFromIni(const QString &value)
{
    for (const CwOutputChoice &choice : kCwOutputChoices) {
        if (value.compare(QString::fromUtf16(choice.iniValue), Qt::CaseInsensitive) == 0)
            return choice.kind;
    }
    return CwOutputKind::SerialLines;
}

inline QString cwOutputIniValue(CwOutputKind kind)
{
    for (const CwOutputChoice &choice : kCwOutputChoices) {
        if (choice.kind == kind)
            return QString::fromUtf16(choice.iniValue);
    }
    return {};
}
