/*
 * Reads each band's limits from the ini section named after the band plus "m", so band "80" is
 * looked up as "80m".
 */
#include "BandLimits.h"

#include "files/IniProfile.h"

#include <QDir>

BandLimits readBandLimits(const QString &configDir)
{
    const IniProfile file(QDir(configDir).filePath(kBandLimitsFileName));
    const BandTableArray table = Bands::defaultBandTable();
    // Entry 0 is not filled below and keeps both limits at 0.
    BandLimits limits;
    for (int band = 1; band <= BandCount; ++band) {
        const QString section = table[band].Name + u'm';
        limits[band].low = file.readInteger(section, QStringLiteral("Fl"), 0);
        limits[band].high = file.readInteger(section, QStringLiteral("Fh"), 0);
    }
    return limits;
}
