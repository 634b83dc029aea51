#include "CwMacros.h"

#include <vector>

const QString kMacroHelpText = QString(20, u' ') + QStringLiteral("Macros pouvant être utilisées dans les messages :\r\n\n")
    + QStringLiteral("\r\n")
    + QStringLiteral("        $MYCALL          : remplace le call de la station en contest\r\n")
    + QStringLiteral("        $MEMBER          : remplace le nr ZVK d'un membre\r\n")
    + QStringLiteral("        $RST             : Remplace le report (RST + nrQSO \r\n")
    + QStringLiteral("        $LOGGEDCALL : remplace le call du correspondant\r\n")
    + QStringLiteral("        $F1...$F7            : relance les touches F1 à F7\r\n")
    + QStringLiteral("        $NAME              : remplace le nom du correspondant s'il est connu");

QString TrimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

namespace {

// A memory inserted into the message: which one, and where its text ends,
// counted from the end of the message. Everything the loop edits lies at or
// after the first "$", so counting from the end keeps these ends valid.
struct InsertedMemory {
    int number;
    qsizetype endFromBack;
};

int memoryNumberOf(const QString &token)
{
    if (token.size() == 3 && token.at(1) == u'F' && token.at(2) >= u'2' && token.at(2) <= u'7')
        return token.at(2).unicode() - u'0';
    return 0;
}

} // namespace

bool ExpandCwMacros(QString &message, const MacroSources &sources)
{
    bool withinLimits = true;
    std::vector<InsertedMemory> open; // the memories the next token lies inside, outermost first
    for (qsizetype at = message.indexOf(u'$'); at >= 0; at = message.indexOf(u'$', at)) {
        while (!open.empty() && message.size() - open.back().endFromBack <= at)
            open.pop_back();

        const qsizetype space = message.indexOf(u' ', at);
        const qsizetype length = (space < 0 ? message.size() : space) - at;
        const QString token = message.mid(at, length);

        QString replacement;
        if (token == u"$MYCALL") {
            replacement = sources.stationCall;
        } else if (token == u"$MYNRZVK") {
            replacement = sources.memberNumber;
        } else if (token == u"$LOGGEDCALL") {
            replacement = QStringLiteral("\"");
        } else if (token == u"$NAME") {
            replacement = TrimControls(sources.firstName);
        } else if (const int number = memoryNumberOf(token)) {
            const QString text = sources.memory ? sources.memory(number) : QString();
            bool cycle = false;
            for (const InsertedMemory &memory : open)
                cycle = cycle || memory.number == number;
            if (cycle || int(open.size()) >= kMaxMacroDepth
                || message.size() - length + text.size() > kMaxExpandedLength) {
                withinLimits = false;
            } else {
                message.replace(at, length, text);
                open.push_back({number, message.size() - (at + text.size())});
                continue;
            }
        }
        message.replace(at, length, replacement);
        // What a value brought in is sent as it stands, even a "$" in a name.
        at += replacement.size();
    }
    return withinLimits;
}
