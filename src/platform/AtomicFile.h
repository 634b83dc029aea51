#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Replaces a file in one step: the bytes go to a temporary file beside it,
// reach the disk, and only then is it renamed over the target. Whatever goes
// wrong (full disk, no access, missing folder), the previous file stays whole.
//
// QSaveFile is not used: it commits a truncated file when a write stops
// half-way without an error code, which is exactly the case of a full disk.
namespace AtomicFile {

// Nothing on success, else the reason in French.
std::optional<QString> write(const QString &path, const QByteArray &bytes);

// A process killed during `write` leaves its temporary file behind; this
// removes those of `path`. Only when no write of `path` is under way.
void removeLeftovers(const QString &path);

}
