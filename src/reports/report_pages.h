#pragma once

#include <QString>

class QWidget;
class Tdm;

// The report pages the main menu and the home page open, by menu entry name (stock view, in-out
// summary, movement details, the bill and money reports of "对账分析", issue statistics); nullptr
// for entries of other subsystems.
QWidget* createReportPage(const QString& entryName, Tdm& dm);
