#pragma once

#include <QString>

class QWidget;
class Tdm;

// The bill list pages the main menu opens (receipt and issue bills); nullptr for other entries.
QWidget* createBillPage(const QString& entryName, Tdm& dm);
