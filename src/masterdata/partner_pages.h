#pragma once

#include <QString>

class QWidget;
class Tdm;

// The pages of trading partners, employees and warehouses the main menu opens; nullptr for entries of
// other subsystems.
QWidget* createPartnerPage(const QString& entryName, Tdm& dm);

// Shows the type-list dialog of a ZLTYPE code (colours, brands, ...) modally. False when this build
// has no dialog for the code.
bool runTypeListDialog(int typeCode, const QString& caption, Tdm& dm, QWidget* parent);

// Shows the type-list page of a ZLTYPE code as a picker: the chosen word (trimmed), or empty when
// the page closed without a choice or the code has no list. Goods and bill pages fill their
// colour, brand, unit, settlement and type boxes with it.
QString chooseTypeWord(int typeCode, Tdm& dm, QWidget* parent);
