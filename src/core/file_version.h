#pragma once

#include <QString>

// The program's version, set once in the top CMakeLists.txt (project VERSION).

// major.minor.release.build, for example "1.0.0.0".
QString GetFileVersion();

// major.minor, for example "1.0".
QString GetFileVersionShort();
