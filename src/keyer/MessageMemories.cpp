/*
 * Upper-cases a copy; the stored text keeps its case.
 */
#include "MessageMemories.h"

QString MessageMemories::memory(int n) const
{
    // Unchecked, 0 would wrap to a huge index.
    if (n < 1 || n > kCount)
        return {};
    return m_texts[size_t(n - 1)].toUpper();
}
