// The templates the build writes into Excel/ of the program folder, and the way from a filled
// template to the list page: the list's "导入" opens its import page, the rows arrive, the list
// shows them.
#include <gtest/gtest.h>

#include <QFile>
#include <QToolButton>
#include <QTreeWidget>

#include "core/spreadsheet/sheet_reader.h"
#include "core/spreadsheet/sheet_table.h"
#include "framework/data_grid.h"
#include "import_fixture.h"
#include "masterdata/employee_list_page.h"
#include "masterdata/excel_import_pages.h"
#include "masterdata/goods_list_page.h"
#include "masterdata/goods_pages.h"
#include "masterdata/partner_list_page.h"

namespace {

QString templatePath(const ImportTarget& t) {
    return QStringLiteral(XM_PROGRAM_DIR "/Excel/") + t.templateFile;
}

const ImportTarget* const kTargets[] = {&ImportTarget::Goods(), &ImportTarget::Units(),
                                        &ImportTarget::Employees()};

// Maps every box of the page to the template column of its caption.
void mapByCaptions(TfrmExcelImport& page) {
    for (const ImportField& f : page.target().fields)
        ASSERT_TRUE(page.mapColumn(f.box, f.caption)) << f.box.toStdString();
}

}  // namespace

TEST(ImportTemplates, EachHoldsTheCaptionsOfItsBoxesAndTwoSampleRows) {
    for (const ImportTarget* t : kTargets) {
        SCOPED_TRACE(t->templateFile.toStdString());
        SheetTable table;
        QString error;
        ASSERT_TRUE(ReadSpreadsheet(templatePath(*t), QString(), table, &error)) << error.toStdString();
        QStringList captions;
        for (const ImportField& f : t->fields) captions << f.caption;
        EXPECT_EQ(table.rows.value(0), captions);
        ASSERT_EQ(table.rowCount(), 3);
        // Codes are text with their leading zeros.
        EXPECT_EQ(table.cell(1, 0), QStringLiteral("0001"));
        EXPECT_EQ(table.cell(2, 0), QStringLiteral("0002"));
    }
}

// The code column is formatted as text in the file itself, so that what a person types into it
// later ("0003") stays text: its column and its cells use the cell format of the built-in
// number format 49 ("@"), the 17th format of the file.
TEST(ImportTemplates, TheCodeColumnIsATextColumn) {
    QFile file(templatePath(ImportTarget::Goods()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray textFormat = QByteArray::fromHex(
        "e0001400"
        "0000"
        "3100");  // XF: font 0, format 49
    const QByteArray codeColumn = QByteArray::fromHex(
        "7d000c00"
        "0000"
        "0000");  // COLINFO of column A
    const QByteArray codeCell = QByteArray::fromHex(
        "fd000a00"
        "0100"
        "0000"
        "1000");  // A2 with cell format 16
    EXPECT_TRUE(bytes.contains(textFormat));
    const int column = bytes.indexOf(codeColumn);
    ASSERT_GE(column, 0);
    EXPECT_EQ(bytes.mid(column + 10, 2), QByteArray::fromHex("1000"));  // its cell format: 16
    EXPECT_TRUE(bytes.contains(codeCell));
}

class ImportFromListPages : public ImportDbTest {};

TEST_F(ImportFromListPages, AFilledTemplateArrivesInTheListThroughItsImportButton) {
    addClass(QStringLiteral("ZLSPCLASS"), QStringLiteral("默认"));
    addClass(QStringLiteral("ZLCUSTOMCLASS"), QStringLiteral("默认"));
    addClass(QStringLiteral("ZLEMPLOYEECLASS"), QStringLiteral("默认"));

    // Runs the import page the list opens on the template of its target.
    auto importTemplate = [&](const ImportTarget& t) {
        whenModal<TfrmExcelImport>([&t](TfrmExcelImport* page) {
            EXPECT_EQ(page->objectName(), t.pageName);
            ASSERT_TRUE(page->LoadFile(templatePath(t), TfrmExcelImport::Fast));
            mapByCaptions(*page);
            page->setCategory(QStringLiteral("1)默认"));
            if (!page->StartImport()) page->reject();
        });
    };

    std::unique_ptr<TfrmZlSp> goods(
        qobject_cast<TfrmZlSp*>(createGoodsPage(QStringLiteral("mmSpInfo"), *dm_)));
    goods->ensureCreated();
    EXPECT_EQ(goods->btnPrint->text(), QStringLiteral("导入"));
    importTemplate(ImportTarget::Goods());
    goods->btnPrint->click();
    EXPECT_EQ(goods->mainData().rowCount(), 2);
    EXPECT_GE(goods->mainData().locate(QStringLiteral("SPCODE"), QStringLiteral("0002")), 0);
    EXPECT_EQ(goods->mainData().value(0, QStringLiteral("IMCODE")).toString(), QStringLiteral("KKKL330ML"));

    TfrmZlCustom units(*dm_);
    units.LoadPage();
    EXPECT_FALSE(units.btnPrint->isHidden());
    EXPECT_EQ(units.btnPrint->text(), QStringLiteral("导入"));
    importTemplate(ImportTarget::Units());
    units.btnPrint->click();
    EXPECT_EQ(units.mainData().rowCount(), 2);
    EXPECT_GE(units.mainData().locate(QStringLiteral("CUSNAME"), QStringLiteral("北京华联商贸有限公司")), 0);

    TfrmZlEmployee staff(*dm_);
    staff.LoadPage();
    importTemplate(ImportTarget::Employees());
    staff.btnPrint->click();
    EXPECT_EQ(staff.mainData().rowCount(), 2);
    EXPECT_EQ(staff.mainData()
                  .value(staff.mainData().locate(QStringLiteral("EMPCODE"), QStringLiteral("0001")),
                         QStringLiteral("EMPINDATE"))
                  .toDate(),
              QDate(2024, 3, 1));
    EXPECT_EQ(prompts_.transcript().filter(QStringLiteral("共计已导入 2 条记录")).size(), 3);
}
