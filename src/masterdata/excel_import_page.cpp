/*
 * Builds the import page from an ImportTarget. Step one holds two load buttons and the sheet list;
 * step two holds one mapping box per target field, then the category picker and one box per fixed
 * choice, three label-and-box pairs to a line. Loading runs LoadExcel, LoadFile, LoadSheet, then
 * showPreview, which refills every mapping box from the sheet's column names. Every load failure
 * goes through loadFailed, which empties the preview and the mapping. StartImport gathers the
 * boxes into an ImportSelection, lets SheetImport check and run it, and accepts the dialog on
 * success.
 */
#include "masterdata/excel_import_page.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/class_select_dialog.h"
#include "framework/data_grid.h"
#include "framework/grid_column_width.h"
#include "framework/picker_combo_box.h"
#include "framework/rules/export/spreadsheet_export.h"
#include "masterdata/rules/sheet_import.h"

namespace {

const QString kFilter = QStringLiteral("EXCEL文件|*.xls;*.xlsx");
const QString kFastHint =
    QStringLiteral("高速模式：适合大多数情况下使用（推荐），如果载入文件提示出错，可以选择兼容模式");
const QString kCompatibleHint =
    QStringLiteral("兼容模式：相对高速模式，载入速度较慢，但是兼容性好，几乎兼容所有微软Excel和Wps");
// Three label-and-box pairs per grid line, so step two uses six grid columns: label at even
// columns, box at odd columns.
constexpr int kBoxesPerLine = 3;

QComboBox* listBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);  // nothing can be typed into the boxes of this page
    box->setMinimumWidth(140);
    return box;
}

QLabel* boxLabel(QWidget* parent, const QString& caption, bool required) {
    auto* label = new QLabel(caption, parent);
    // Required labels are drawn red, matching the step-two caption's note that red fields must be
    // chosen.
    if (required) label->setStyleSheet(QStringLiteral("color: red;"));
    return label;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TfrmExcelImport::TfrmExcelImport(Tdm& dm, const ImportTarget& target, QWidget* parent)
    : TfrmBase(parent), dm_(dm), target_(target) {
    setObjectName(target.pageName);
    setWindowTitle(target.caption);
    buildControls();
    // Must follow buildControls, because it uses DBGrid and the mapping boxes and gives each box
    // its empty first item.
    clearPreview();
    resize(980, 640);
}

TfrmExcelImport::~TfrmExcelImport() = default;

void TfrmExcelImport::buildControls() {
    btnImport = button(this, QStringLiteral("btnImport"), QStringLiteral("开始导入"));
    btnTemplate = button(this, QStringLiteral("btnTemplate"), QStringLiteral("打开模板"));
    btnClose = button(this, QStringLiteral("btnClose"), QStringLiteral("关闭"));
    DBGrid = new DataGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    // The grid points at the preview table from the start, so it has a data set before any file is
    // loaded.
    DBGrid->setDataSet(&preview_.table());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnTemplate);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildStepOne());
    layout->addWidget(buildStepTwo());
    layout->addWidget(DBGrid, 1);
    layout->addLayout(buttons);

    // Connected only after buildStepOne has created btnFast, btnCompatible and cbbSheet;
    // connecting earlier would use uninitialized pointers.
    connect(btnFast, &QPushButton::clicked, this, [this] { LoadExcel(Fast); });
    connect(btnCompatible, &QPushButton::clicked, this, [this] { LoadExcel(Compatible); });
    // Index -1 arrives when the list is emptied and is ignored. LoadFile also blocks these signals
    // while it refills the list.
    connect(cbbSheet, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0) LoadSheet(index);
    });
    connect(btnImport, &QPushButton::clicked, this, &TfrmExcelImport::StartImport);
    connect(btnTemplate, &QPushButton::clicked, this, &TfrmExcelImport::OpenTemplate);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TfrmExcelImport::buildStepOne() {
    auto* group = new QGroupBox(QStringLiteral("第一步：点击载入Excel文件"), this);
    btnFast = button(group, QStringLiteral("btnFast"), QStringLiteral("载入Excel文件（高速模式）"));
    btnCompatible =
        button(group, QStringLiteral("btnCompatible"), QStringLiteral("载入Excel文件（兼容模式）"));
    btnFast->setToolTip(kFastHint);
    btnCompatible->setToolTip(kCompatibleHint);
    cbbSheet = listBox(group, QStringLiteral("cbbSheet"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(btnFast, 0, 0);
    grid->addWidget(new QLabel(kFastHint, group), 0, 1, 1, 3);
    grid->addWidget(btnCompatible, 1, 0);
    grid->addWidget(new QLabel(kCompatibleHint, group), 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Excel工作表"), group), 2, 0, Qt::AlignRight);
    grid->addWidget(cbbSheet, 2, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget* TfrmExcelImport::buildStepTwo() {
    auto* group =
        new QGroupBox(QStringLiteral("第二步：选择EXCEL字段对应软件中的字段（红色字段为必选）"), this);
    auto* grid = new QGridLayout(group);
    int slot = 0;
    auto place = [&](QLabel* label, QComboBox* box) {
        const int line = slot / kBoxesPerLine;
        const int column = (slot % kBoxesPerLine) * 2;
        grid->addWidget(label, line, column, Qt::AlignRight);
        grid->addWidget(box, line, column + 1);
        ++slot;
    };
    for (const ImportField& f : target_.fields) {
        QComboBox* box = listBox(group, f.box);
        fieldBoxes_.insert(f.column, box);
        place(boxLabel(group, f.caption, f.required()), box);
    }
    // The values fixed for all rows start on a line of their own.
    slot = (slot + kBoxesPerLine - 1) / kBoxesPerLine * kBoxesPerLine;
    categoryBox_ = new PickerComboBox(group);
    categoryBox_->setObjectName(target_.category.box);
    categoryBox_->setMinimumWidth(140);
    // The box calls this lambda whenever it needs a choice, and the lambda opens the class dialog.
    categoryBox_->setPicker([this] { return pickCategory(); });
    place(boxLabel(group, target_.category.caption, true), categoryBox_);
    for (const ImportChoice& c : target_.choices) {
        QComboBox* box = listBox(group, c.box);
        box->addItems(c.items);
        // The boxes cannot be typed into, so this selects the item equal to the initial text, if
        // there is one.
        box->setCurrentText(c.initial);
        choiceBoxes_.insert(c.box, box);
        place(boxLabel(group, c.caption, true), box);
    }
    return group;
}

// Checks the category box first, then the choice boxes by object name. Last it scans the fields,
// because mapping boxes are stored by target column, not by box name.
QComboBox* TfrmExcelImport::box(const QString& objectName) const {
    if (objectName == target_.category.box) return categoryBox_;
    if (QComboBox* choice = choiceBoxes_.value(objectName)) return choice;
    for (const ImportField& f : target_.fields) {
        if (f.box == objectName) return fieldBoxes_.value(f.column);
    }
    return nullptr;
}

bool TfrmExcelImport::mapColumn(const QString& boxName, const QString& column) {
    QComboBox* b = box(boxName);
    // An unknown box name and an absent column both give -1. An empty column matches the empty
    // first item every mapping box carries, which clears the mapping.
    const int index = b ? b->findText(column) : -1;
    if (index < 0) return false;
    b->setCurrentIndex(index);
    return true;
}

void TfrmExcelImport::setCategory(const QString& reference) { categoryBox_->setChoice(reference); }

// Opens the class dialog on the target's class table and returns whatever GetClass gives back.
QString TfrmExcelImport::pickCategory() {
    TfrmClassSelect picker(dm_, this);
    picker.ShowMe(target_.category.classTable);
    return picker.GetClass();
}

void TfrmExcelImport::LoadExcel(Mode mode) {
    const QString path = prompter().openFileName(QString(), QString(), kFilter);
    // An empty path means the file dialog was cancelled; nothing changes.
    if (path.isEmpty()) return;
    LoadFile(path, mode);
}

bool TfrmExcelImport::LoadFile(const QString& path, Mode mode) {
    // The mode is recorded and the path is cleared before opening, so after a failure iType()
    // shows the attempted mode and strExcel() is empty.
    iType_ = mode;
    strExcel_.clear();
    {
        const QSignalBlocker quiet(cbbSheet);
        // Emptied with signals blocked so that the -1 index change does not reach the lambda and
        // its handler.
        cbbSheet->clear();
    }
    if (!workbook_.Open(path)) {
        loadFailed(mode, workbook_.error());
        return false;
    }
    strExcel_ = path;
    {
        const QSignalBlocker quiet(cbbSheet);
        // Filled with signals blocked; otherwise adding items to the empty list would select index
        // 0 and load the sheet through the signal, and again through the call below.
        cbbSheet->addItems(workbook_.SheetNames());
        cbbSheet->setCurrentIndex(0);
    }
    return LoadSheet(0);
}

bool TfrmExcelImport::LoadSheet(int index) {
    ImportSheet sheet;
    if (!workbook_.Load(index, sheet)) {
        // The wording of a failure follows the mode of the last LoadFile.
        loadFailed(static_cast<Mode>(iType_), workbook_.error());
        return false;
    }
    showPreview(std::move(sheet));
    return true;
}

void TfrmExcelImport::loadFailed(Mode mode, const QString& reason) {
    clearPreview();
    // A Compatible failure reports the reason alone; a Fast failure also suggests trying
    // compatible mode.
    ShowError(mode == Compatible ? QStringLiteral("兼容模式载入EXCEL文件错误：") + reason
                                 : QStringLiteral("载入EXCEL文件错误，可以尝试使用兼容模式载入：") + reason);
}

void TfrmExcelImport::showPreview(ImportSheet sheet) {
    preview_ = std::move(sheet);
    // Set again after the move, so the grid shows the new preview table.
    DBGrid->setDataSet(&preview_.table());
    WidenGridColumns(DBGrid);
    // A mapping stays while the reloaded sheet still has its column (a corrected file, say).
    const QStringList names = preview_.columnNames();
    for (QComboBox* b : std::as_const(fieldBoxes_)) {
        const QString chosen = b->currentText();
        b->clear();
        b->addItem(QString());
        b->addItems(names);
        // A column that is no longer there gives -1 from findText, and qMax turns that into 0, the
        // empty item. A column still present, say at index 3, stays chosen.
        b->setCurrentIndex(qMax(0, b->findText(chosen)));
    }
}

void TfrmExcelImport::clearPreview() {
    // The preview is reset to an empty sheet and every mapping box keeps only its empty item, so
    // nothing of an earlier file remains ready to import.
    preview_ = ImportSheet();
    DBGrid->setDataSet(&preview_.table());
    for (QComboBox* b : std::as_const(fieldBoxes_)) {
        b->clear();
        b->addItem(QString());
    }
}

ImportSelection TfrmExcelImport::selection() const {
    // Mapping choices are keyed by target column and fixed choices by box object name, the same
    // keys the two hashes use.
    ImportSelection s;
    for (auto it = fieldBoxes_.cbegin(); it != fieldBoxes_.cend(); ++it)
        s.columns.insert(it.key(), it.value()->currentText());
    for (auto it = choiceBoxes_.cbegin(); it != choiceBoxes_.cend(); ++it)
        s.choices.insert(it.key(), it.value()->currentText());
    s.category = categoryBox_->choice();
    return s;
}

bool TfrmExcelImport::StartImport() {
    SheetImport import(dm_, target_);
    const ImportSelection chosen = selection();
    // CheckSelection yields the object name of the first unmet requirement; that box gets focus
    // and its list opens so the user sees what to choose.
    if (const auto missing = import.CheckSelection(preview_, chosen)) {
        if (QComboBox* b = box(*missing)) {
            b->setFocus();
            b->showPopup();
        }
        return false;
    }
    // When the import fails the page stays open with the preview and mapping unchanged.
    if (!import.Import(preview_, chosen)) return false;
    accept();
    return true;
}

void TfrmExcelImport::OpenTemplate() {
    // AppPath is joined without a separator, so it has to end with one for the path to reach the
    // Excel folder.
    const QString path = dm_.session().AppPath + QStringLiteral("Excel/") + target_.templateFile;
    if (!QFileInfo::exists(path)) {
        // A missing file is reported with its absolute path; a file that exists but cannot be
        // opened is reported with the path as built.
        ShowWarning(QStringLiteral("模板文件“%1”不存在。").arg(QFileInfo(path).absoluteFilePath()));
        return;
    }
    if (!OpenSpreadsheetFile(path)) {
        ShowWarning(QStringLiteral("无法打开模板文件“%1”，请确认电脑中安装了Excel、WPS或其他电子表格软件。")
                        .arg(path));
    }
}
