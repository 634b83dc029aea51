#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// What the report commands share: "-o FILE" and flags taken out of the
// arguments before the "--name VALUE" options are read, and the bytes of the
// report put where they were asked.
struct ReportArguments {
    QStringList rest;   // what is left for ToolArguments::parse
    QString outputPath; // empty: standard output
    bool qrp = false;   // --qrp was given

    // Nothing, with the reason in `problem`, when -o lacks its file.
    static std::optional<ReportArguments> take(const QStringList &arguments, QString &problem);
};

// Writes the report into `outputPath`, or when it is empty to the device
// under `out` byte for byte: the file's single-byte text and CR LF must
// reach a redirection unchanged, which a text stream's codec would not do.
int emitReport(const QByteArray &bytes, const QString &outputPath, const QString &kind,
               QTextStream &out, QTextStream &err);
