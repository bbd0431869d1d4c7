#include "data/fb/connect_params.h"

namespace fb {

bool ConnectParams::isRemote() const {
    const QString d = database.trimmed();
    if (d.startsWith(QLatin1String("inet://"), Qt::CaseInsensitive) ||
        d.startsWith(QLatin1String("inet4://"), Qt::CaseInsensitive) ||
        d.startsWith(QLatin1String("inet6://"), Qt::CaseInsensitive))
        return true;
    const int colon = d.indexOf(QLatin1Char(':'));
    // A local path starts with "/" (or is relative); "C:\..." is a local Windows path.
    if (colon <= 1 || d.startsWith(QLatin1Char('/')) || d.startsWith(QLatin1Char('.'))) return false;
    return true;
}

}  // namespace fb
