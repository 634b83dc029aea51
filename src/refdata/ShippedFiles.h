#pragma once

#include "files/ReferenceFileNames.h"

#include <QString>

struct ProgramFolders;

// The reference files shipped beside the program, copied into the program's
// folders on a first start so that it works without a network.
class ShippedFiles {
public:
    explicit ShippedFiles(QString shippedDir) : m_dir(std::move(shippedDir)) {}

    // Member list, SMTP table and band limits, each only when missing.
    void installMissing(const ProgramFolders &folders) const;
    // The country file, when even the download left it missing. False when
    // it is still missing afterwards.
    bool installCountryFileIfMissing(const ProgramFolders &folders) const;

private:
    bool copyIfMissing(const QString &name, const QString &targetDir) const;

    QString m_dir;
};
