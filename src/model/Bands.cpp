/*
 * Supplies the default band table and finds a band's index from its name or frequency. Both
 * lookups return 0 when nothing matches, which is also the table's "0" entry.
 */
#include "Bands.h"

BandTableArray Bands::defaultBandTable()
{
    return {{
        {QStringLiteral("0"), 0},
        {QStringLiteral("80"), 3540000},
        {QStringLiteral("40"), 7013000},
        {QStringLiteral("20"), 14040000},
        {QStringLiteral("15"), 21040000},
        {QStringLiteral("10"), 28040000},
    }};
}

int BandIndexOfName(const QString &name)
{
    static const BandTableArray table = Bands::defaultBandTable();
    // The search starts after the "0" entry; names must match exactly.
    for (int band = 1; band <= BandCount; ++band) {
        if (table[band].Name == name)
            return band;
    }
    return 0;
}

int BandOfFrequency(int32_t frequencyHz)
{
    struct Range {
        int32_t low;
        int32_t high;
    };
    // These ranges follow the table's order but lack its entry 0, hence the i + 1 below: 14040000
    // matches i = 2 and gives band 3.
    static constexpr std::array<Range, BandCount> ranges = {{
        {3500000, 3800000},
        {7000000, 7200000},
        {14000000, 14350000},
        {21000000, 21450000},
        {28000000, 29700000},
    }};
    for (int i = 0; i < BandCount; ++i) {
        if (frequencyHz >= ranges[i].low && frequencyHz <= ranges[i].high)
            return i + 1;
    }
    return 0;
}
