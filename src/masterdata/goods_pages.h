#pragma once

#include <QString>

class QWidget;
class Tdm;

// The goods pages the main menu opens: the goods list. nullptr for entries of other subsystems.
QWidget* createGoodsPage(const QString& entryName, Tdm& dm);
