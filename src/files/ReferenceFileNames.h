#pragma once

#include <QString>

// Names of the reference files in the program's folders.
inline const QString kMemberListFileName = QStringLiteral("ZVK_mini_2021.csv");
inline const QString kSmtpTableFileName = QStringLiteral("SMTP.csv");
inline const QString kBandLimitsFileName = QStringLiteral("Frequences_limites.ini");
inline const QString kCountryFileName = QStringLiteral("cty_wt.dat");
// Derived from the country file at every start. One name for writing and
// reading, as the file system here tells case apart.
inline const QString kCountryTableFileName = QStringLiteral("DXCC.CSV");
