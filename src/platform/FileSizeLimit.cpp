/*
 * Ignores SIGXFSZ for the whole process, so oversized writes give EFBIG.
 */
#include "FileSizeLimit.h"

#include <csignal>

void letWritesFailAtTheFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
