#pragma once

#include <QString>

// One line of the derived country table: a prefix and what it resolves to.
struct CountryLine {
    QString key;       // alias prefix, or the primary prefix for an empty alias
    QString name;      // country name
    QString primary;   // primary prefix, without "*"
    QString continent; // two-letter continent code
    QString number;    // DXCC entity number, decimal text
};
