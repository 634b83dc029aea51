/*
 * Builds the country table in a temporary folder that is removed with the object.
 */
#include "ToolCountries.h"

#include "files/ReferenceFileNames.h"

// m_scratch must stay declared before m_resolver, which is constructed with a path inside it.
ToolCountries::ToolCountries(const QString &ctyPath, UserDialogs &dialogs)
    : m_ctyPath(ctyPath), m_resolver(ctyPath, m_scratch.filePath(kCountryTableFileName), dialogs)
{
}

bool ToolCountries::build(QTextStream &err)
{
    if (m_scratch.isValid() && m_resolver.BuildCountryTable())
        return true;
    err << "zvk-tool: la table des pays n'a pas pu être construite depuis " << m_ctyPath << ".\n";
    return false;
}
