#include "SmtpTable.h"

#include "files/TextFile.h"
#include "files/Trim.h"

std::optional<SmtpTable::Server> SmtpTable::serverFor(const QString &key) const
{
    const auto lines = readCp1252Lines(m_path);
    if (!lines)
        return std::nullopt;
    for (qsizetype i = 1; i < lines->size(); ++i) {
        const QString &line = lines->at(i);
        const qsizetype first = line.indexOf(u';');
        if (first < 0 || line.left(first) != key)
            continue;
        const qsizetype second = line.indexOf(u';', first + 1);
        if (second < 0)
            return Server{line.mid(first + 1), QString()};
        return Server{line.mid(first + 1, second - first - 1), trimBlanks(line.mid(second + 1))};
    }
    return std::nullopt;
}
