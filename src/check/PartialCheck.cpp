/*
 * Looks a typed text up in the log and the known calls, then ranks, cuts and counts what holds it.
 * Known members and log calls are gathered and sorted first; the other known calls then fill only
 * the places left. A separate pass tries one-character edits of the text as exact lookups. The log
 * index must be bound to the same known index that is passed here, since its member flags and
 * known numbers keep a call from being counted twice.
 */
#include "PartialCheck.h"

#include "CallGrams.h"
#include "KnownCallIndex.h"
#include "LogCallIndex.h"
#include "files/Trim.h"

#include <algorithm>
#include <array>

namespace {

// `call` points into the indexes, which must stay unchanged while a Listing is in use. Within one
// group the source and `inner` are equal, so call order alone decides.
struct Candidate {
    CallSource source;
    bool inner; // holds the text further in than its start
    const QString *call;

    bool operator<(const Candidate &other) const
    {
        if (source != other.source)
            return source < other.source;
        if (inner != other.inner)
            return !inner;
        return *call < *other.call;
    }
};

// The listed calls gathered in six groups, in the order they are shown:
// members, log, others; those starting with the text before the others.
class Listing {
public:
    Listing(QStringView text, int maxListed) : m_text(text), m_max(size_t(std::max(maxListed, 0))) {}

    // Groups fed in call order stop at the most that can be shown.
    void addInOrder(CallSource source, const QString &call)
    {
        std::vector<Candidate> &group = groupOf(source, call);
        if (group.size() < m_max)
            group.push_back({source, inner(call), &call});
    }
    // Groups fed in any order are cut once sorted.
    void addAnyOrder(CallSource source, const QString &call)
    {
        groupOf(source, call).push_back({source, inner(call), &call});
    }
    // A full member group may still gain log-only members that sort earlier. Taking the best m_max
    // of the mix is still right, as a call refused by addInOrder has m_max calls of its group
    // before it.
    void sortGroups()
    {
        for (std::vector<Candidate> &group : m_groups) {
            const size_t kept = std::min(group.size(), m_max);
            std::partial_sort(group.begin(), group.begin() + ptrdiff_t(kept), group.end());
            group.resize(kept);
        }
    }
    size_t listed() const
    {
        size_t count = 0;
        for (const std::vector<Candidate> &group : m_groups)
            count += group.size();
        return std::min(count, m_max);
    }
    size_t room() const { return m_max - listed(); }

    template <typename Emit>
    void forEachListed(Emit emitCall) const
    {
        size_t left = m_max;
        for (const std::vector<Candidate> &group : m_groups) {
            for (const Candidate &candidate : group) {
                if (left-- == 0)
                    return;
                emitCall(*candidate.call, candidate.source);
            }
        }
    }

private:
    bool inner(const QString &call) const { return !call.startsWith(m_text); }
    std::vector<Candidate> &groupOf(CallSource source, const QString &call)
    {
        // Member gives groups 0 and 1, Log 2 and 3, Other 4 and 5, the odd ones for inner matches:
        // a log call with the text further in goes to group 3.
        return m_groups[size_t(source) * 2 + (inner(call) ? 1 : 0)];
    }

    QStringView m_text;
    size_t m_max;
    std::array<std::vector<Candidate>, 6> m_groups;
};

template <typename Index, typename Visit>
void forEachHolding(const Index &index, QStringView text, Visit visit)
{
    const bool check = CallGrams::needsCheck(text);
    for (uint32_t id : index.candidates(text)) {
        if (!check || index.contains(int(id), text))
            visit(int(id));
    }
}

// The known calls after the members and the log: those starting with the
// text (one run of the sorted calls), then the others holding it, skipping
// that run.
void listOthers(const KnownCallIndex &known, const LogCallIndex &log, QStringView text, Listing &listing)
{
    // Members and log calls were already offered to the listing by checkPartialCall.
    const auto skip = [&](int id) { return known.isMember(id) || log.find(known.call(id)) >= 0; };
    const auto [first, last] = known.prefixRange(text);
    for (int id = first; id < last && listing.room() > 0; ++id) {
        if (!skip(id))
            listing.addInOrder(CallSource::Other, known.call(id));
    }
    const std::span<const uint32_t> candidates = known.candidates(text);
    const bool check = CallGrams::needsCheck(text);
    for (auto it = candidates.begin(); it != candidates.end() && listing.room() > 0; ++it) {
        const int id = int(*it);
        if (id >= first && id < last) {
            // Jumps to the last candidate inside the prefix run, and the loop's increment then
            // leaves it. With a run of [10, 20) and candidates 4, 12, 15, 23, reaching 12 moves
            // `it` to 15, and the next turn looks at 23.
            it = std::lower_bound(it, candidates.end(), uint32_t(last)) - 1;
            continue;
        }
        if ((!check || known.contains(id, text)) && !skip(id))
            listing.addInOrder(CallSource::Other, known.call(id));
    }
}

// Known calls one character away from `text` that do not hold it.
QVector<KnownCall> nearCallsOf(const KnownCallIndex *known, const LogCallIndex &log, QStringView text,
                               int maxListed)
{
    // A five-character text made of these 37 characters gives 5 removals, 180 changes and 148
    // insertions: 333 table lookups instead of a scan of the calls.
    static constexpr char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/";
    QVector<KnownCall> found;
    const auto tryVariant = [&](QStringView variant) {
        if (variant.size() < 2 || variant.contains(text))
            return;
        const int knownId = known ? known->find(variant) : -1;
        const int logId = log.find(variant);
        if (knownId < 0 && logId < 0)
            return;
        CallSource source = CallSource::Other;
        // Both indexes are asked, because a log call can have a member's base call without being
        // among the known calls itself.
        if ((knownId >= 0 && known->isMember(knownId)) || (logId >= 0 && log.entry(logId).member))
            source = CallSource::Member;
        else if (logId >= 0)
            source = CallSource::Log;
        // Different edits can give the same call: dropping either A of AAB gives AB.
        for (const KnownCall &already : found) {
            if (already.call == variant)
                return;
        }
        found.append({variant.toString(), source, false});
    };

    const qsizetype length = text.size();
    // Holds the longest text checkPartialCall lets through plus one inserted character; a longer
    // text would run past the end.
    std::array<char16_t, CallGrams::kMaxCallLength + 2> buffer{};
    const auto copy = [&](qsizetype from, qsizetype count, qsizetype to) {
        std::copy_n(reinterpret_cast<const char16_t *>(text.utf16()) + from, count, buffer.begin() + to);
    };
    for (qsizetype at = 0; at < length; ++at) {
        copy(0, at, 0);
        copy(at + 1, length - at - 1, at);
        tryVariant(QStringView(buffer.data(), length - 1)); // one missing
        // The removal shifted the buffer, so the text is laid out again before the character at
        // `at` is replaced.
        copy(0, length, 0);
        for (char16_t c : std::u16string_view(kAlphabet)) {
            if (c == text[at].unicode())
                continue;
            buffer[size_t(at)] = c; // one changed
            tryVariant(QStringView(buffer.data(), length));
        }
    }
    // Leaves out both ends: a character added there would give a call that holds the text.
    for (qsizetype at = 1; at < length; ++at) {
        copy(0, at, 0);
        copy(at, length - at, at + 1);
        for (char16_t c : std::u16string_view(kAlphabet)) {
            buffer[size_t(at)] = c; // one extra
            tryVariant(QStringView(buffer.data(), length + 1));
        }
    }
    std::sort(found.begin(), found.end(), [](const KnownCall &a, const KnownCall &b) {
        return a.source != b.source ? a.source < b.source : a.call < b.call;
    });
    if (found.size() > maxListed)
        found.resize(std::max(maxListed, 0));
    return found;
}

}

CallCheckResult checkPartialCall(const KnownCallIndex *known, const LogCallIndex &log, const QString &typed,
                                 const QString &band, int maxListed)
{
    CallCheckResult result;
    const QString text = trimBlanks(typed);
    if (text.size() < 2 || text.size() > CallGrams::kMaxCallLength)
        return result;

    Listing listing(text, maxListed);
    int total = 0;
    if (known) {
        // Member numbers ascend in call order, as addInOrder needs to keep the right calls when a
        // group is full.
        for (uint32_t id : known->memberIds()) {
            if (known->contains(int(id), text))
                listing.addInOrder(CallSource::Member, known->call(int(id)));
        }
    }
    int othersInLog = 0;
    forEachHolding(log, text, [&](int id) {
        const LogCallIndex::Entry &entry = log.entry(id);
        if (entry.member && entry.knownId >= 0)
            return; // counted with the known members
        ++total;
        listing.addAnyOrder(entry.member ? CallSource::Member : CallSource::Log, entry.call);
        if (entry.knownId >= 0)
            ++othersInLog;
    });
    listing.sortGroups();
    if (known) {
        // The known count includes members, and also the known non-members of the log already
        // counted above. With 10 known calls holding the text, 3 of them such log calls, and 1
        // more log call that is not known, the total is 4 + 10 - 3 = 11.
        total += known->countContaining(text) - othersInLog;
        listOthers(*known, log, text, listing);
    }

    listing.forEachListed([&](const QString &call, CallSource source) {
        result.calls.append({call, source, log.workedOn(call, band)});
    });
    // With 11 calls found and 8 listed, 3 remain to be announced.
    result.moreCount = total - int(result.calls.size());
    result.nearCalls = nearCallsOf(known, log, text, maxListed);
    for (KnownCall &near : result.nearCalls)
        near.worked = log.workedOn(near.call, band);
    return result;
}
