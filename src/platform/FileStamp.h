#pragma once

#include <QString>

// What we remember of a file to notice that it was replaced: a lookup table
// built from it is reloaded when any of these change.
struct FileStamp {
    bool exists = false;
    long long size = 0;
    long long modifiedNs = 0;

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};
