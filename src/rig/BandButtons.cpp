/*
 * Moves the band one step, on an earlier row by changing its cell alone, on the last row by
 * changing CurrentBand as well. Either way the rig is then sent to CurrentBand's stored frequency.
 */
#include "BandButtons.h"

#include "RigLink.h"
#include "model/Bands.h"
#include "model/LogModel.h"

namespace {

bool canMove(int band, int step)
{
    return step > 0 ? band < BandCount : band > LowestBand;
}

}

void BandButtons::moveBand(int currentRow, int step)
{
    if (currentRow != m_log.lastRow()) {
        // An earlier QSO is being corrected: only its band cell changes.
        int band = BandIndexOfName(m_log.cells(ColBand, currentRow));
        if (canMove(band, step))
            band += step;
        m_log.setCell(ColBand, currentRow, m_bands.BandTable[band].Name);
    } else if (canMove(m_bands.CurrentBand, step)) {
        if (m_rig.isOnLine()) {
            // Remember where the operator was on the band being left.
            const QString text = m_rig.frequencyText();
            bool isNumber = false;
            // "14025 KHz" gives 14025, stored as 14025000 Hz. "Bande interdite" gives "Bande",
            // which is no number, so the stored frequency stays.
            const int kHz = text.left(text.indexOf(u' ')).toInt(&isNumber);
            if (isNumber)
                m_bands.BandTable[m_bands.CurrentBand].Frequency = kHz * 1000;
        }
        m_bands.CurrentBand += step;
        m_log.setCell(ColBand, currentRow, m_bands.currentName());
    }
    m_rig.TuneRigToFrequency(m_bands.BandTable[m_bands.CurrentBand].Frequency);
}
