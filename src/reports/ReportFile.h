#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What an export leaves behind for the caller: the name the program keeps
// (even when writing failed, so that the message can name the file) and,
// when it failed, the reason in French, ready to show.
struct ReportOutcome {
    QString fileName;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

namespace ReportFile {

// The lines as the committee's and other programs expect them: single-byte
// Windows text, every line ended by CR LF.
QByteArray encodeLines(const QStringList &lines);

// A call such as F6QQQ/P ends up in file names; its "/" would make a folder.
QString withoutSlashes(const QString &fileName);

// Replaces the file in one step; on failure the text to show, which names
// `kind` ("Cabrillo", "ADIF") and the file.
QString write(const QString &kind, const QString &path, const QByteArray &bytes);

}
