#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

// Finds a call's number among calls held elsewhere (a vector indexed by
// number): an open-addressing table of numbers only, a few bytes per call
// where a map of strings would take some sixty.
class CallIdTable {
public:
    // `callOf(id)` gives the call numbered `id`.
    template <typename CallOf>
    int find(QStringView call, CallOf callOf) const
    {
        if (m_slots.empty())
            return -1;
        for (size_t slot = hashOf(call) & m_mask;; slot = (slot + 1) & m_mask) {
            const uint32_t id = m_slots[slot];
            if (id == kEmpty)
                return -1;
            if (QStringView(callOf(int(id))) == call)
                return int(id);
        }
    }

    // Adds the number of a call not in the table yet.
    template <typename CallOf>
    void insert(int id, CallOf callOf)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow(callOf);
        place(uint32_t(id), callOf);
        ++m_count;
    }

    void clear()
    {
        m_slots.clear();
        m_mask = 0;
        m_count = 0;
    }

    size_t memoryBytes() const { return m_slots.capacity() * sizeof(uint32_t); }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;

    static size_t hashOf(QStringView call)
    {
        // FNV-1a: calls are short, and this hash touches no vector register
        // (see StringKeyHash.h).
        uint64_t hash = 1469598103934665603ULL;
        for (QChar c : call) {
            hash ^= c.unicode();
            hash *= 1099511628211ULL;
        }
        return size_t(hash ^ (hash >> 29));
    }

    template <typename CallOf>
    void place(uint32_t id, CallOf callOf)
    {
        size_t slot = hashOf(callOf(int(id))) & m_mask;
        while (m_slots[slot] != kEmpty)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = id;
    }

    template <typename CallOf>
    void grow(CallOf callOf)
    {
        std::vector<uint32_t> old;
        old.swap(m_slots);
        const size_t size = old.empty() ? 64 : old.size() * 2;
        m_slots.assign(size, kEmpty);
        m_mask = size - 1;
        for (uint32_t id : old) {
            if (id != kEmpty)
                place(id, callOf);
        }
    }

    std::vector<uint32_t> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};
