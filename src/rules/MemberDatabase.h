#pragma once

#include "MemberListIndex.h"

#include <QString>

class UserDialogs;

// The member found by the last lookup.
struct MemberRecord {
    QString Call;   // at most 15 characters
    QString Number; // at most 4
    QString Name;   // at most 40
};

inline const QString kNonMember = QStringLiteral("NM");

// The two lookups the log makes in the member list, with the status texts
// the operator sees while typing.
class MemberDatabase {
public:
    MemberDatabase(QString listPath, UserDialogs &dialogs);

    // The member number of the call's base call, or "NM".
    QString MemberNumberOf(const QString &call);
    // The first name of the call's base call, or an empty text.
    QString MemberFirstNameOf(const QString &call);

    const MemberRecord &record() const { return m_record; }
    MemberListIndex &index() { return m_index; }

private:
    bool refreshList();

    MemberListIndex m_index;
    UserDialogs &m_dialogs;
    MemberRecord m_record;
};
