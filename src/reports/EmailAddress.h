#pragma once

#include <QString>

// The address check the program has always used: a local part of atoms or a
// quoted string, "@", then at least two domain labels that begin with a
// letter and do not end with "-".
bool IsValidEmail(const QString &text);

// The first label of the address's domain: "orange" for "f6qqq@orange.fr".
QString mailDomainKey(const QString &address);
