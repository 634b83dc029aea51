#pragma once

#include "CallIdTable.h"
#include "rules/StringKeyHash.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

// The calls known before the contest: the contest call list and the club's
// member list, sorted, each flagged member or not, with the grams of every
// call listed. Read only once built, so the log window reads one while a
// newer one is being built on another thread.
class KnownCallIndex {
public:
    // `calls` in any order, repeats and blanks allowed; `memberCalls` the
    // trimmed call fields of the member list, which are base calls.
    KnownCallIndex(QStringList calls, const QStringList &memberCalls);

    int size() const { return int(m_calls.size()); }
    const QString &call(int id) const { return m_calls[size_t(id)]; }
    bool isMember(int id) const { return m_member[size_t(id)] != 0; }
    // The number of `call`, or -1.
    int find(QStringView call) const;
    // The member list holds the call's base call.
    bool isMemberCall(const QString &call) const;
    // Numbers of the member calls, in call order.
    const std::vector<uint32_t> &memberIds() const { return m_memberIds; }

    // Numbers [first, last) of the calls starting with `text`.
    std::pair<int, int> prefixRange(QStringView text) const;
    // Ascending numbers of calls among which are all those holding `text`
    // (two characters or more); exactly those when !CallGrams::needsCheck.
    std::span<const uint32_t> candidates(QStringView text) const;
    bool contains(int id, QStringView text) const { return QStringView(call(id)).contains(text); }
    // How many calls hold `text`.
    int countContaining(QStringView text) const;

    // What the index takes in memory, strings included.
    size_t memoryBytes() const;

private:
    // The calls holding each gram, one list after the other.
    struct Postings {
        std::vector<uint32_t> start;
        std::vector<uint32_t> ids;

        void build(const std::vector<QString> &calls, int n, uint32_t keyCount);
        std::span<const uint32_t> of(uint32_t key) const
        {
            return {ids.data() + start[key], ids.data() + start[key + 1]};
        }
    };

    std::vector<QString> m_calls;
    std::vector<uint8_t> m_member;
    std::vector<uint32_t> m_memberIds;
    CallIdTable m_ids;
    std::unordered_set<QString, StringKeyHash, StringKeyEqual> m_memberBaseCalls;
    Postings m_pairs;
    Postings m_triples;
};
