#pragma once

#include <QString>

struct WorkFileInfo {
    QString WorkFileName;  // full path of the working file
    QString WorkFileTitle; // its file name, shown in the caption
    QString WorkedClub;    // "ZVK" once a member was logged; stored in every QSO record
};
