#include "printing/print_barcode_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/decimal.h"
#include "core/prompter.h"
#include "data/data_module.h"
#include "printing/print_launcher.h"

namespace {

// A small goods chooser: search text, the goods in use, several rows may be chosen.
bool chooseGoods(Tdm& dm, QWidget* parent, DataSet& chosen) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("选择商品"));
    dialog.resize(640, 420);
    auto* search = new QLineEdit(&dialog);
    search->setPlaceholderText(QStringLiteral("输入编码、名称、助记码或条形码查找"));
    auto* grid = new QTableWidget(&dialog);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(search);
    layout->addWidget(grid, 1);
    layout->addWidget(buttons);
    DataSet goods;
    auto load = [&] {
        try {
            goods = BarcodeLabelList::searchGoods(dm, search->text());
        } catch (const std::exception& e) {
            ShowError(QStringLiteral("错误信息：") + QString::fromUtf8(e.what()));
            return;
        }
        const QStringList cols{QStringLiteral("SPCODE"), QStringLiteral("SPNAME"), QStringLiteral("SPKG"), QStringLiteral("SPSN")};
        grid->clear();
        grid->setColumnCount(cols.size());
        grid->setHorizontalHeaderLabels({QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("规格型号"),
                                         QStringLiteral("条形码")});
        grid->setRowCount(goods.rowCount());
        for (int r = 0; r < goods.rowCount(); ++r)
            for (int c = 0; c < cols.size(); ++c)
                grid->setItem(r, c, new QTableWidgetItem(goods.displayText(r, cols[c])));
    };
    QObject::connect(search, &QLineEdit::returnPressed, &dialog, load);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(grid, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    load();
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = DataSet();
    for (const DataSetColumn& c : goods.columns()) chosen.addColumn(c.name, c.type, c.size);
    for (int r = 0; r < goods.rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->isSelected()) chosen.appendRow(goods.rowMap(r));
    return true;
}

}  // namespace

TfrmPrintBarCode::TfrmPrintBarCode(Tdm& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
    setObjectName(QStringLiteral("TfrmPrintBarCode"));
    setWindowTitle(QStringLiteral("打印条码标签"));
    resize(860, 480);
    picker_ = [this](QWidget* p, DataSet& chosen) { return chooseGoods(dm_, p, chosen); };

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton* btnAdd = button("btnAdd", QStringLiteral("添加商品(&A)"));
    QPushButton* btnClear = button("btnClear", QStringLiteral("清空商品(&C)"));
    QPushButton* btnPrint = button("btnPrint", QStringLiteral("打印条码(&P)"));
    QPushButton* btnClose = button("btnClose", QStringLiteral("关闭(&E)"));
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnClear, btnPrint, btnClose}) top->addWidget(b);
    top->addStretch();

    grid_ = new QTableWidget(0, BarcodeLabelList::columnNames().size(), this);
    grid_->setObjectName(QStringLiteral("DBGridEh1"));
    QStringList captions;
    const QMap<QString, QString> titles = dm_.GetFieldTitles(QStringLiteral("FTABLENAME='ZLSPINFO'"));
    for (const QString& c : BarcodeLabelList::columnNames())
        captions << titles.value(c.toUpper(), BarcodeLabelList::caption(c));
    grid_->setHorizontalHeaderLabels(captions);
    grid_->verticalHeader()->hide();
    emptyText_ = new QLabel(QStringLiteral("暂无商品信息，请点击\"添加商品\"按钮选择"), grid_->viewport());
    emptyText_->setAlignment(Qt::AlignCenter);

    auto* hint = new QLabel(QStringLiteral("说明：先点击添加商品，然后再点击打印条码按钮进行打印"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addWidget(hint);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmPrintBarCode::addGoods);
    connect(btnClear, &QPushButton::clicked, this, &TfrmPrintBarCode::clearGoods);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPrintBarCode::printLabels);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableWidget::cellChanged, this, &TfrmPrintBarCode::cellEdited);
    refreshGrid();
}

void TfrmPrintBarCode::refreshGrid() {
    const DataSet& labels = list_.labels();
    const QStringList cols = BarcodeLabelList::columnNames();
    QSignalBlocker block(grid_);
    grid_->setRowCount(labels.rowCount());
    for (int r = 0; r < labels.rowCount(); ++r)
        for (int c = 0; c < cols.size(); ++c) grid_->setItem(r, c, new QTableWidgetItem(labels.displayText(r, cols[c])));
    emptyText_->setVisible(labels.isEmpty());
    emptyText_->resize(grid_->viewport()->size());
}

void TfrmPrintBarCode::cellEdited(int row, int col) {
    const QString column = BarcodeLabelList::columnNames().value(col);
    const QString text = grid_->item(row, col)->text().trimmed();
    DataSet& labels = list_.labels();
    if (column == QLatin1String("SpPrintQty")) {
        bool ok = false;
        const int copies = text.toInt(&ok);
        if (ok) labels.setValue(row, column, copies);
        else ShowInfo(QStringLiteral("不是合法的数字，请输入数字。"));
    } else if (column == QLatin1String("SpOutPrice")) {
        if (auto d = Decimal::parse(text)) labels.setValue(row, column, QVariant::fromValue(*d));
        else if (text.isEmpty()) labels.setValue(row, column, QVariant());
        else ShowInfo(QStringLiteral("不是合法的数字，请输入数字。"));
    } else {
        labels.setValue(row, column, text);
    }
    refreshGrid();
}

void TfrmPrintBarCode::addGoods() {
    DataSet chosen;
    if (!picker_ || !picker_(this, chosen)) return;
    list_.addGoods(chosen);
    refreshGrid();
}

void TfrmPrintBarCode::clearGoods() {
    list_.clear();
    refreshGrid();
}

void TfrmPrintBarCode::printLabels() {
    if (!list_.buildPrintData()) return;
    ShowReport(dm_, TBillType::btBarCodeBySn, list_.printData(), list_.printData(), this);
}

void ShowBarcodeLabels(Tdm& dm, const QStringList& goodsCodes, QWidget* parent) {
    TfrmPrintBarCode page(dm, parent);
    if (!goodsCodes.isEmpty()) {
        try {
            page.list().addGoods(BarcodeLabelList::goodsByCodes(dm, goodsCodes));
        } catch (const std::exception& e) {
            ShowError(QStringLiteral("错误信息：") + QString::fromUtf8(e.what()));
        }
        page.refreshGrid();
    }
    page.exec();
}
