#pragma once

#include "rules/CountryResolver.h"

#include <QTemporaryDir>
#include <QTextStream>

class UserDialogs;

// The country table derived from a country file into a scratch folder, so
// that nothing of the operator's is written.
class ToolCountries {
public:
    ToolCountries(const QString &ctyPath, UserDialogs &dialogs);

    // False, with the reason on err, when the table could not be built.
    bool build(QTextStream &err);
    CountryResolver &resolver() { return m_resolver; }

private:
    QString m_ctyPath;
    QTemporaryDir m_scratch;
    CountryResolver m_resolver;
};
