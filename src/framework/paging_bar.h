#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// The paging bar pnlPage of the list and report pages: "每页n条", "第n页", "当前n条" and the
// buttons "<<上一页", "下一页>>", "修改每页行数".
class PagingBar : public QFrame {
    Q_OBJECT
public:
    explicit PagingBar(QWidget* parent = nullptr);

    QLabel* lbTotal;
    QLabel* lbPage;
    QLabel* lbCount;
    QPushButton* btnUpPage;
    QPushButton* btnNextPage;
    QPushButton* btnModPage;
};
