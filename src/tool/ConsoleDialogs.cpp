/*
 * Prints dialog texts on the error stream and remembers that an error came.
 */
#include "ConsoleDialogs.h"

void ConsoleDialogs::message(const QString &text)
{
    m_err << text << Qt::endl;
}

void ConsoleDialogs::error(const QString &text)
{
    m_hadError = true;
    m_err << "zvk-tool: " << text << Qt::endl;
}
