#pragma once

#include <QString>

class QWidget;
class Tdm;

// Creates the tab page a menu entry opens. Pages this build does not contain yet open as a
// placeholder tab carrying the page's caption.
namespace page_registry {

// The page of a main-menu entry of kind Page (mmSpInfo, N2, ...); nullptr for other names.
// dm is null in windows without a database (tests); pages that need it then open as placeholders.
QWidget* createPage(const QString& entryName, Tdm* dm);

}  // namespace page_registry
