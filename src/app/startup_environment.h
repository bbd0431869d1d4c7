#pragma once

#include <QSize>
#include <QString>

// The process-wide settings the program fixes at start, whatever the desktop's own are.
namespace startup_environment {

inline constexpr int kMinScreenWidth = 1024;
inline constexpr int kMinScreenHeight = 768;

// Dates and times are shown and turned into text in these forms everywhere.
inline constexpr char kDateFormat[] = "yyyy-MM-dd";
inline constexpr char kTimeFormat[] = "hh:mm:ss";
inline constexpr char kDateSeparator[] = "-";
inline constexpr char kTimeSeparator[] = ":";
inline constexpr char kThousandsSeparator[] = ",";
QString currencySymbol();  // "￥"

// Shown (as information) when the screen is smaller than 1024 x 768; start-up goes on.
QString resolutionWarningText();

// True when a screen of this size is narrower than 1024 or lower than 768 pixels.
bool screenTooSmall(const QSize& screen);

// Numbers and dates in Qt's own formatting follow the Chinese conventions ("." for decimals,
// "," between thousands) regardless of the desktop's language.
void applyFixedLocale();

// Application-wide look fixed at start: tool-tips drawn in red that stay up for 10 seconds, and
// the icon theme of the toolbars. Window titles stay exactly as each window sets them: no
// application display name is set, which the window system would append to every title.
// Needs the QApplication.
void applyApplicationLook();

// The icon theme for the toolbar icons: the desktop's own when it has one, else Breeze when it
// is installed; empty when none is (the buttons then show their texts alone).
QString chooseIconTheme(const QString& desktopTheme, const QStringList& searchPaths);

// Qt's own texts (standard dialogs, context menus of edit boxes) in simplified Chinese. False
// when the translation is not installed; the program then runs with Qt's English texts.
bool installQtTranslations();

}  // namespace startup_environment
