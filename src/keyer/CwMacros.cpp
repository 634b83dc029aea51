#include "CwMacros.h"

#include <array>
#include <vector>

namespace {

// What the "Macros" box lists, one line each: exactly what the expansion
// below replaces.
struct MacroLine {
    const char *token;
    const char *meaning;
};
constexpr std::array<MacroLine, 5> kMacroLines = {{
    {"$MYCALL", "remplace le call de la station en contest (avec /P...)"},
    {"$MYNRZVK", "remplace votre numéro ZVK"},
    {"$LOGGEDCALL", "remplace le call du correspondant"},
    {"$NAME", "remplace le prénom du correspondant s'il est connu"},
    {"$F2...$F7", "envoie le texte des mémoires F2 à F7"},
}};

QString macroHelpText()
{
    QString text = QString(20, u' ') + QStringLiteral("Macros pouvant être utilisées dans les messages :\r\n\n");
    for (const MacroLine &line : kMacroLines)
        text += QStringLiteral("\r\n        %1 : %2")
                    .arg(QString::fromUtf8(line.token), -12)
                    .arg(QString::fromUtf8(line.meaning));
    return text + QStringLiteral("\r\n\r\nUne macro se termine à l'espace suivant ; un autre mot commençant par $ "
                                 "n'est pas transmis.");
}

} // namespace

const QString kMacroHelpText = macroHelpText();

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

// The token that starts at `at` (a "$") and runs to the next space.
QString tokenAt(const QString &message, qsizetype at)
{
    const qsizetype space = message.indexOf(u' ', at);
    return message.mid(at, (space < 0 ? message.size() : space) - at);
}

bool isMacro(const QString &token)
{
    return token == u"$MYCALL" || token == u"$MYNRZVK" || token == u"$LOGGEDCALL" || token == u"$NAME"
           || memoryNumberOf(token) != 0;
}

} // namespace

QString BindCwMessageToQso(QString message, const QString &call, const QString &firstName)
{
    message.replace(u'"', call);
    for (qsizetype at = message.indexOf(u'$'); at >= 0; at = message.indexOf(u'$', at)) {
        const QString token = tokenAt(message, at);
        if (token == u"$LOGGEDCALL" || token == u"$NAME") {
            const QString value = token == u"$NAME" ? TrimControls(firstName) : call;
            message.replace(at, token.size(), value);
            at += value.size();
        } else {
            at += token.size();
        }
    }
    return message;
}

QStringList UnknownCwMacros(const QString &message)
{
    QStringList unknown;
    for (qsizetype at = message.indexOf(u'$'); at >= 0; at = message.indexOf(u'$', at + 1)) {
        const QString token = tokenAt(message, at);
        // A lone "$" is a typing slip, not a word meant as a macro.
        if (token.size() > 1 && !isMacro(token) && !unknown.contains(token))
            unknown << token;
    }
    return unknown;
}

bool ExpandCwMacros(QString &message, const MacroSources &sources)
{
    bool withinLimits = true;
    std::vector<InsertedMemory> open; // the memories the next token lies inside, outermost first
    for (qsizetype at = message.indexOf(u'$'); at >= 0; at = message.indexOf(u'$', at)) {
        while (!open.empty() && message.size() - open.back().endFromBack <= at)
            open.pop_back();

        const QString token = tokenAt(message, at);
        const qsizetype length = token.size();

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
