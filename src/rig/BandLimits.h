#pragma once

#include "files/ReferenceFileNames.h"
#include "model/Bands.h"

#include <QString>

#include <array>
#include <cstdint>


// The part of a band the station allows itself, limits included.
struct BandLimit {
    int32_t high = 0;
    int32_t low = 0;

    bool allows(int32_t frequencyHz) const { return frequencyHz >= low && frequencyHz <= high; }
};

// Index 1..5 as in the band table; entry 0 is unused.
using BandLimits = std::array<BandLimit, BandCount + 1>;

// Sections "80m" .. "10m", keys "Fl" and "Fh" in Hz. What is missing reads 0,
// so a missing file flags every frequency; nothing is reported.
BandLimits readBandLimits(const QString &configDir);
