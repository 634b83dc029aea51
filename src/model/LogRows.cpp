/*
 * Resizes the chunked rows and shifts them one place for an insertion or a removal.
 */
#include "LogRows.h"

#include <utility>

void LogRows::resize(int size)
{
    // Dropped rows are cleared first, as their chunk may stay in use.
    for (int row = size; row < m_size; ++row)
        edit(row) = Row{};
    // Rounded up: 128 rows need 1 chunk, 129 need 2.
    const int chunks = (size + kChunkRows - 1) / kChunkRows;
    while (m_chunks.size() > chunks)
        m_chunks.removeLast();
    while (m_chunks.size() < chunks)
        m_chunks.append(QSharedDataPointer<Chunk>(new Chunk));
    m_size = size;
}

void LogRows::insert(int row, Row value)
{
    resize(m_size + 1);
    for (int at = m_size - 1; at > row; --at)
        edit(at) = std::move(edit(at - 1));
    edit(row) = std::move(value);
}

void LogRows::removeAt(int row)
{
    for (int at = row; at + 1 < m_size; ++at)
        edit(at) = std::move(edit(at + 1));
    resize(m_size - 1);
}
