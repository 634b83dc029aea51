/*
 * Builds one sorted, repeat-free list of calls out of two lists and answers searches on it by
 * number. A call's number is its position in the sort, so ascending numbers mean call order, and
 * the number table, member flags and gram lists rest on that order staying fixed after
 * construction. Substring searches take the shortest gram list of the text, then check its calls
 * one by one where grams alone prove too little.
 */
#include "KnownCallIndex.h"

#include "CallGrams.h"
#include "files/Trim.h"
#include "rules/BaseCall.h"

#include <algorithm>

KnownCallIndex::KnownCallIndex(QStringList calls, const QStringList &memberCalls)
{
    for (const QString &member : memberCalls) {
        if (!member.isEmpty())
            m_memberBaseCalls.insert(member);
    }
    // Members absent from the call list become searchable too; the sort below brings repeats
    // together for removal.
    calls += memberCalls;
    m_calls.reserve(size_t(calls.size()));
    for (QString &call : calls) {
        // The length limit also protects forEachGram, whose array of seen grams has kMaxCallLength
        // places.
        if (!call.isEmpty() && call.size() <= CallGrams::kMaxCallLength)
            m_calls.push_back(std::move(call));
    }
    std::sort(m_calls.begin(), m_calls.end());
    m_calls.erase(std::unique(m_calls.begin(), m_calls.end()), m_calls.end());
    m_calls.shrink_to_fit();

    m_member.resize(m_calls.size());
    const auto callOf = [this](int id) -> const QString & { return m_calls[size_t(id)]; };
    for (size_t id = 0; id < m_calls.size(); ++id) {
        m_ids.insert(int(id), callOf);
        if (isMemberCall(m_calls[id])) {
            m_member[id] = 1;
            m_memberIds.push_back(uint32_t(id));
        }
    }
    m_pairs.build(m_calls, 2, CallGrams::kPairCount);
    m_triples.build(m_calls, 3, CallGrams::kTripleCount);
}

void KnownCallIndex::Postings::build(const std::vector<QString> &calls, int n, uint32_t keyCount)
{
    // Count, then fill: each list comes out in call order.
    start.assign(keyCount + 1, 0);
    for (const QString &call : calls)
        CallGrams::forEachGram(call, n, [this](uint32_t key) { ++start[key + 1]; });
    // Turns counts into list bounds: with 2, 0 and 3 calls under the first three keys, `start`
    // begins 0, 2, 2, 5, so key 2 owns ids[2] to ids[4].
    for (uint32_t key = 0; key < keyCount; ++key)
        start[key + 1] += start[key];
    ids.resize(start[keyCount]);
    // The write cursors are a copy because `start` must keep the bounds that of() reads.
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (size_t id = 0; id < calls.size(); ++id)
        CallGrams::forEachGram(calls[id], n, [&](uint32_t key) { ids[next[key]++] = uint32_t(id); });
}

int KnownCallIndex::find(QStringView call) const
{
    return m_ids.find(call, [this](int id) -> const QString & { return m_calls[size_t(id)]; });
}

bool KnownCallIndex::isMemberCall(const QString &call) const
{
    return !m_memberBaseCalls.empty() && m_memberBaseCalls.find(trimBlanks(BaseCall(call))) != m_memberBaseCalls.end();
}

// Calls with a common start are neighbours in the sort, so the scan from the first call not below
// `text` can end at the first mismatch. Without a match both numbers are equal.
std::pair<int, int> KnownCallIndex::prefixRange(QStringView text) const
{
    const auto first = std::lower_bound(m_calls.begin(), m_calls.end(), text,
                                        [](const QString &call, QStringView t) { return QStringView(call) < t; });
    auto last = first;
    while (last != m_calls.end() && last->startsWith(text))
        ++last;
    return {int(first - m_calls.begin()), int(last - m_calls.begin())};
}

std::span<const uint32_t> KnownCallIndex::candidates(QStringView text) const
{
    return CallGrams::rarestPosting(text, [this](uint32_t key, int n) {
        return n == 2 ? m_pairs.of(key) : m_triples.of(key);
    });
}

// Needs two characters or more, as rarestPosting reads a first gram unconditionally.
int KnownCallIndex::countContaining(QStringView text) const
{
    const std::span<const uint32_t> found = candidates(text);
    if (!CallGrams::needsCheck(text))
        return int(found.size());
    return int(std::count_if(found.begin(), found.end(), [&](uint32_t id) { return contains(int(id), text); }));
}

size_t KnownCallIndex::memoryBytes() const
{
    size_t bytes = m_calls.capacity() * sizeof(QString) + m_member.capacity() + m_memberIds.capacity() * 4
                   + m_ids.memoryBytes();
    for (const QString &call : m_calls)
        bytes += sizeof(QArrayData) + size_t(call.capacity() + 1) * sizeof(char16_t);
    for (const QString &member : m_memberBaseCalls)
        bytes += 3 * sizeof(void *) + sizeof(QString) + size_t(member.capacity() + 1) * sizeof(char16_t);
    for (const Postings *postings : {&m_pairs, &m_triples})
        bytes += (postings->start.capacity() + postings->ids.capacity()) * sizeof(uint32_t);
    return bytes;
}
