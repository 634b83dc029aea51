/*
 * Numbers the calls of the log in order of arrival and files each number under the call's grams,
 * so the posting lists grow at their end and stay ascending. Flags from the known calls are set as
 * a call is added, and set again when another index is bound.
 */
#include "LogCallIndex.h"

#include "CallGrams.h"
#include "KnownCallIndex.h"

LogCallIndex::LogCallIndex() : m_pairs(CallGrams::kPairCount) {}

void LogCallIndex::clear()
{
    m_entries.clear();
    m_ids.clear();
    // The outer vector keeps its kPairCount lists, because add() and candidates() index it
    // directly by key.
    for (std::vector<uint32_t> &posting : m_pairs)
        posting.clear();
    m_triples.clear();
    m_worked = DuplicateIndex();
}

void LogCallIndex::add(const QString &call, const QString &band, int row)
{
    if (call.isEmpty() || call.size() > CallGrams::kMaxCallLength)
        return;
    // Comes before the repeat test: a call worked again on another band adds no entry but must
    // still reach m_worked.
    m_worked.add(call, band, row);
    if (find(call) >= 0)
        return;
    const auto id = uint32_t(m_entries.size());
    Entry &entry = m_entries.emplace_back(Entry{call});
    flag(entry);
    m_ids.insert(int(id), [this](int i) -> const QString & { return m_entries[size_t(i)].call; });
    CallGrams::forEachGram(call, 2, [&](uint32_t key) { m_pairs[key].push_back(id); });
    CallGrams::forEachGram(call, 3, [&](uint32_t key) { m_triples[key].push_back(id); });
}

// Keeps a bare pointer that add() uses later, so `known` must outlive the binding.
void LogCallIndex::bindTo(const KnownCallIndex *known)
{
    m_known = known;
    for (Entry &entry : m_entries)
        flag(entry);
}

void LogCallIndex::flag(Entry &entry) const
{
    entry.member = m_known && m_known->isMemberCall(entry.call);
    entry.knownId = m_known ? m_known->find(entry.call) : -1;
}

int LogCallIndex::find(QStringView call) const
{
    return m_ids.find(call, [this](int id) -> const QString & { return m_entries[size_t(id)].call; });
}

std::span<const uint32_t> LogCallIndex::candidates(QStringView text) const
{
    return CallGrams::rarestPosting(text, [this](uint32_t key, int n) -> std::span<const uint32_t> {
        if (n == 2)
            return m_pairs[key];
        const auto found = m_triples.find(key);
        // An unseen triple gives an empty list, which ends rarestPosting at once.
        return found == m_triples.end() ? std::span<const uint32_t>() : std::span<const uint32_t>(found->second);
    });
}

bool LogCallIndex::workedOn(const QString &call, const QString &band) const
{
    return m_worked.earliestRepeat(call, band).has_value();
}
