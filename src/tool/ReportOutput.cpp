/*
 * Handles both ends of a report command: take separates the output options from the rest before
 * parsing, and emitReport delivers the finished bytes to a file or to the stream's device. The
 * path found by the first is what the second uses to choose between them.
 */
#include "ReportOutput.h"

#include "ToolExit.h"
#include "files/Cp1252.h"
#include "reports/ReportFile.h"

#include <QFileDevice>

std::optional<ReportArguments> ReportArguments::take(const QStringList &arguments, QString &problem)
{
    ReportArguments taken;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("-o")) {
            // An empty name is refused because an empty outputPath means standard output.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                problem = QStringLiteral("l'option -o attend un nom de fichier");
                return std::nullopt;
            }
            taken.outputPath = arguments.at(++i);
        } else if (argument == QLatin1String("--qrp")) {
            taken.qrp = true;
        } else {
            // Order is kept for the later parse: "--power LOW -o X.CBR --qrp" leaves "--power
            // LOW".
            taken.rest << argument;
        }
    }
    return taken;
}

int emitReport(const QByteArray &bytes, const QString &outputPath, const QString &kind,
               QTextStream &out, QTextStream &err)
{
    if (!outputPath.isEmpty()) {
        const QString failure = ReportFile::write(kind, outputPath, bytes);
        if (!failure.isEmpty()) {
            err << "zvk-tool: " << failure << '\n';
            return ToolExit::Failed;
        }
        return ToolExit::Ok;
    }
    // Text already buffered in the stream must go out before the bytes written straight to its
    // device.
    out.flush();
    if (QIODevice *device = out.device()) {
        auto *file = qobject_cast<QFileDevice *>(device);
        // A file device buffers too, so a full disk may show only at the flush.
        if (device->write(bytes) != bytes.size() || (file && !file->flush())) {
            err << "zvk-tool: la sortie standard n'a pas pu être écrite.\n";
            return ToolExit::Failed;
        }
    } else if (QString *text = out.string()) {
        // A stream on a string (the tests) gets the same characters.
        text->append(Cp1252::decode(bytes));
    }
    return ToolExit::Ok;
}
