#pragma once

#include <QString>

// The program's version, compiled in from the build, as four numbers
// ("0.1.0.0"), and the long form the windows show once started.
QString ReadProgramVersion();
QString longProgramVersion();
