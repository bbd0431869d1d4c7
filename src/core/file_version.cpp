/*
 * Builds the version strings from the XM_VERSION_* macros of version.h, in full and as
 * major.minor.
 */
#include "core/file_version.h"

#include "version.h"

QString GetFileVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(XM_VERSION_MAJOR)
        .arg(XM_VERSION_MINOR)
        .arg(XM_VERSION_PATCH)
        .arg(XM_VERSION_BUILD);
}

QString GetFileVersionShort()
{
    return QStringLiteral("%1.%2").arg(XM_VERSION_MAJOR).arg(XM_VERSION_MINOR);
}
