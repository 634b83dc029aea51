#pragma once

#include "CallIdTable.h"
#include "rules/DuplicateIndex.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

class KnownCallIndex;

// The calls of the log, each once, with the grams of every call and the
// bands each was worked on. Grows QSO by QSO; anything else rebuilds it.
class LogCallIndex {
public:
    struct Entry {
        QString call;
        bool member = false; // the member list holds its base call
        int knownId = -1;    // its number among the known calls, or -1
    };

    LogCallIndex();

    void clear();
    // One more QSO. Blank calls are left out.
    void add(const QString &call, const QString &band, int row);
    // Flags each call against the known calls (none while they are built).
    void bindTo(const KnownCallIndex *known);

    int size() const { return int(m_entries.size()); }
    const Entry &entry(int id) const { return m_entries[size_t(id)]; }
    // The number of `call`, or -1.
    int find(QStringView call) const;
    // As KnownCallIndex::candidates, in the order the calls came.
    std::span<const uint32_t> candidates(QStringView text) const;
    bool contains(int id, QStringView text) const { return QStringView(entry(id).call).contains(text); }
    // Logging `call` on `band` now would make a duplicate.
    bool workedOn(const QString &call, const QString &band) const;

private:
    void flag(Entry &entry) const;

    std::vector<Entry> m_entries;
    CallIdTable m_ids;
    std::vector<std::vector<uint32_t>> m_pairs;
    std::unordered_map<uint32_t, std::vector<uint32_t>> m_triples;
    DuplicateIndex m_worked;
    const KnownCallIndex *m_known = nullptr;
};
