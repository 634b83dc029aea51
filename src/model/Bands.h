#pragma once

#include <QString>

#include <array>
#include <cstdint>

struct BandEntry {
    QString Name;
    int32_t Frequency = 0; // Hz: the default working frequency, then the last one used
};

inline constexpr int BandCount = 5;  // highest band index
inline constexpr int LowestBand = 1; // lowest band reached by the band buttons

// Index 0 means "no band"; 1..5 are 80, 40, 20, 15 and 10 m.
using BandTableArray = std::array<BandEntry, BandCount + 1>;

struct Bands {
    BandTableArray BandTable = defaultBandTable();
    int CurrentBand = 1;

    const QString &currentName() const { return BandTable[CurrentBand].Name; }
    // The band a new row of the log gets: the rig's "X" while it is outside
    // the bands, where the table's name is "0", no band at all.
    QString rowBandName() const { return CurrentBand == 0 ? QStringLiteral("X") : currentName(); }
    static BandTableArray defaultBandTable();
};

// "80" -> 1 ... "10" -> 5; anything else, even " 80" or "80m", -> 0.
int BandIndexOfName(const QString &name);
// Band index of a frequency in Hz (limits inclusive), 0 outside the bands.
int BandOfFrequency(int32_t frequencyHz);
