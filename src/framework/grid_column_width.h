#pragma once

class QTableView;

// Fits every visible column of the grid to its content and title, then adds 20 pixels.
void WidenGridColumns(QTableView* grid);
