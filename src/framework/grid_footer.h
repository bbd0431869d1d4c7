#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QHeaderView;

// The footer of a data grid: under each column whose sum the page asked for, the total of the
// loaded rows, drawn in line with the header's sections (moved, resized, scrolled). A report can
// add a second row of totals over its whole result, headed by its own label ("全部合计").
class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(QHeaderView* header, QWidget* parent);

    // Texts by header section (logical index); sections without text stay blank.
    void setTexts(const QHash<int, QString>& bySection);
    QString text(int section) const { return texts_.value(section); }

    // The second row: a label and texts by section; an empty label removes the row. pageLabel then
    // heads the first row.
    void setTotals(const QString& label, const QHash<int, QString>& bySection, const QString& pageLabel = QString());
    QString totalsLabel() const { return totalsLabel_; }
    QString totalsText(int section) const { return totals_.value(section); }
    int rowCount() const { return totalsLabel_.isEmpty() ? 1 : 2; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintRow(QPainter& p, int top, int height, const QHash<int, QString>& texts, const QString& label);

    QHeaderView* header_;
    QHash<int, QString> texts_;
    QString totalsLabel_;
    QString pageLabel_;
    QHash<int, QString> totals_;
};
