#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QHeaderView;

// The footer row of a data grid: under each column whose sum the page asked for, the total of
// the loaded rows, drawn in line with the header's sections (moved, resized, scrolled).
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(QHeaderView* header, QWidget* parent);

    // Texts by header section (logical index); sections without text stay blank.
    void setTexts(const QHash<int, QString>& bySection);
    QString text(int section) const { return texts_.value(section); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHeaderView* header_;
    QHash<int, QString> texts_;
};
