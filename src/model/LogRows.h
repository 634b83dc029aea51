#pragma once

#include "LogColumns.h"

#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QVector>

#include <array>

// The rows of the log, in chunks that copies share: copying a long log (the
// working file encoded on the saver's thread) costs a pointer per chunk, and
// a change made afterwards copies only the chunk it touches.
class LogRows {
public:
    using Row = std::array<QString, kLogColumnCount>;

    int size() const { return m_size; }
    const Row &operator[](int row) const { return m_chunks.at(row / kChunkRows)->rows[size_t(row % kChunkRows)]; }
    Row &edit(int row) { return m_chunks[row / kChunkRows]->rows[size_t(row % kChunkRows)]; }

    // New rows are empty.
    void resize(int size);
    void insert(int row, Row value);
    void removeAt(int row);

private:
    static constexpr int kChunkRows = 128;
    struct Chunk : QSharedData {
        std::array<Row, kChunkRows> rows;
    };

    // Every place past the last row is empty, so growing needs no clearing.
    QVector<QSharedDataPointer<Chunk>> m_chunks;
    int m_size = 0;
};
