/*
 * Looks up the base call of a call in the member list, re-reading the list first if its file
 * changed. A missing or unreadable file counts as no match, and an unreadable one also brings up
 * an error at each lookup.
 */
#include "MemberDatabase.h"

#include "BaseCall.h"
#include "files/Trim.h"
#include "platform/UserDialogs.h"

#include <QDir>

MemberDatabase::MemberDatabase(QString listPath, UserDialogs &dialogs)
    : m_index(std::move(listPath)), m_dialogs(dialogs)
{
}

bool MemberDatabase::refreshList()
{
    m_index.refresh();
    if (m_index.unreadable()) {
        m_dialogs.error(QStringLiteral("La liste des membres %1 ne peut pas être lue.")
                            .arg(QDir::toNativeSeparators(m_index.path())));
        return false;
    }
    return m_index.exists();
}

QString MemberDatabase::MemberNumberOf(const QString &call)
{
    if (!refreshList())
        return kNonMember;
    const auto *entry = m_index.numberOf(trimBlanks(BaseCall(call)));
    // A non-member leaves the status line and the last record as they were.
    if (!entry)
        return kNonMember;
    m_record.Call = entry->call.left(15);
    m_record.Number = entry->number;
    m_record.Name = entry->name;
    m_dialogs.setStatusLine(call + u' ' + entry->name);
    return entry->number;
}

QString MemberDatabase::MemberFirstNameOf(const QString &call)
{
    const auto *line = refreshList() ? m_index.lineOf(trimBlanks(BaseCall(call))) : nullptr;
    if (!line) {
        m_dialogs.setStatusLine(call + QStringLiteral(" Membre non à jour"));
        return {};
    }
    // Only the name is replaced here; the record's call and number still come from the last
    // successful number lookup.
    m_record.Name = line->name;
    return line->name;
}
