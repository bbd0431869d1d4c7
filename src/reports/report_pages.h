#pragma once

#include <QString>

class QWidget;
class Tdm;

// The report pages the main menu and the home page open (stock view, in-out summary, movement
// details); nullptr for entries of other subsystems.
QWidget* createReportPage(const QString& entryName, Tdm& dm);
