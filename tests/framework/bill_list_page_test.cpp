// A sample bill list on the bill-list base with the left search panel: the first search at
// creation, the year and month lists, the state buttons, the field search, the unapproved rows
// drawn red and the pop-up items that follow their buttons.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "core/sql_literal.h"
#include "framework/data_grid.h"
#include "framework/data_left_manager_page.h"
#include "framework/paging_bar.h"
#include "framework/search_field_box.h"
#include "framework/search_panel.h"
#include "framework_db_fixture.h"

namespace {

// One recorded call to SearchRecord with the exact arguments the base passed, so tests can check
// the date range, field, value, exact flag and state that the left panel produced.
struct SearchCall {
    QString begin, end, field, value;
    bool like;
    TBillState state;
};

// A minimal bill list: it registers two search fields and records each search, opening BUSBILL
// rows of type CK, and it counts view and confirm calls instead of opening anything.
class SampleBillPage : public TfrmBaseDataLeftManager {
public:
    explicit SampleBillPage(Tdm& dm) : TfrmBaseDataLeftManager(dm) {
        setObjectName(QStringLiteral("frmSampleBills"));
    }
    // The base calls this to fill the field box; the first field added becomes index 0, which the
    // field search test selects.
    void FillComboBoxField() override {
        AddSearchField(QStringLiteral("CusName"), QStringLiteral("单位名称"));
        AddSearchField(QStringLiteral("BillCode"), QStringLiteral("单据编号"));
    }
    // As a bill list does: every piece checked or quoted by the search helpers.
    void SearchRecord(const QString& b, const QString& e, const QString& f, const QString& v, bool like,
                      TBillState s) override {
        // Recorded before any check, so even a search whose dates are rejected still shows up in
        // last().
        calls.append({b, e, f, v, like, s});
        const QString dates = bill_search::DateBetween(QStringLiteral("dDate"), b, e);
        // An empty date condition from DateBetween ends the search without calling OpenMainData.
        if (dates.isEmpty()) return;
        // The helpers' pieces are appended to a fixed WHERE as they come; BILLCODE DESC puts
        // CK.20250510 above CK.20250503, which the colour test relies on.
        OpenMainData(QStringLiteral("SELECT * FROM BUSBILL WHERE BILLTYPE='CK'") + dates +
                     bill_search::FieldCondition(searchFields(), f, v, like) +
                     bill_search::BillStateCondition(s) + QStringLiteral(" ORDER BY BILLCODE DESC"));
    }
    void ViewRecord() override { ++views; }
    void ConfirRecord() override { ++confirms; }

    QList<SearchCall> calls;
    int views = 0;
    int confirms = 0;
};

class BillListPageTest : public FrameworkDbTest {
protected:
    void SetUp() override {
        FrameworkDbTest::SetUp();
        // The clock is fixed on 17 May 2025, so the first search covers May 2025 and 今年 in the
        // year list means 2025.
        dm_->setClock([] { return QDateTime(QDate(2025, 5, 17), QTime(10, 0)); });
        // Three bills: two in May 2025 for units whose names both contain 张三, only the second of
        // them unapproved, and one on 29 February 2024 for a unit whose name holds a single quote.
        addBill(QStringLiteral("CK.20250503-00001"), QStringLiteral("2025-05-03"), QStringLiteral("张三"),
                true);
        addBill(QStringLiteral("CK.20250510-00001"), QStringLiteral("2025-05-10"), QStringLiteral("张三丰"),
                false);
        addBill(QStringLiteral("CK.20240229-00001"), QStringLiteral("2024-02-29"), QStringLiteral("O'Neil"),
                true);
        page_ = std::make_unique<SampleBillPage>(*dm_);
        // ensureCreated runs the page's creation, which makes the first search checked by the
        // first test.
        page_->ensureCreated();
    }
    void TearDown() override {
        // The page goes first, while the data module it refers to still exists.
        page_.reset();
        FrameworkDbTest::TearDown();
    }
    void addBill(const QString& code, const QString& day, const QString& unit, bool approved) {
        dm_->execute(QStringLiteral("INSERT INTO BUSBILL (BILLCODE, BILLTYPE, DDATE, CUSNAME, ISSH) VALUES "
                                    "(:c, 'CK', :d, :u, :s)"),
                     {{QStringLiteral("c"), code},
                      {QStringLiteral("d"), QDate::fromString(day, Qt::ISODate)},
                      {QStringLiteral("u"), unit},
                      {QStringLiteral("s"), approved}});
    }
    const SearchCall& last() { return page_->calls.last(); }
    // Emitting itemClicked directly runs the list's handler without depending on mouse positions;
    // the assert makes sure exactly one item carries the text.
    void click(QListWidget* list, const char* text) {
        const auto items = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text;
        emit list->itemClicked(items.first());
    }
    int rows() { return page_->mainData().rowCount(); }

    std::unique_ptr<SampleBillPage> page_;
};

}  // namespace

TEST_F(BillListPageTest, FirstSearchCoversTheCurrentMonthAndAllBills) {
    // Exactly one search happened during creation.
    ASSERT_EQ(page_->calls.size(), 1);
    EXPECT_EQ(last().begin, QStringLiteral("2025-05-01"));
    EXPECT_EQ(last().end, QStringLiteral("2025-05-31"));
    EXPECT_TRUE(last().field.isEmpty());
    EXPECT_FALSE(last().like);
    EXPECT_EQ(last().state, TBillState::bsAll);
    EXPECT_EQ(page_->pgLeft->lsbYear->currentItem()->text(), QStringLiteral("今年"));
    EXPECT_EQ(page_->pgLeft->lsbMonth->currentItem()->text(), QStringLiteral("5月份"));
    EXPECT_EQ(page_->pgLeft->dt1->date(), QDate(2025, 5, 1));
    // May 2025 holds two of the three bills; the 2024 bill is outside the range.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(prompts_.waitDepth(), 0);  // the wait panel is gone again
}

TEST_F(BillListPageTest, YearAndMonthListsSearchTheirRanges) {
    struct Step {
        QListWidget* list;
        const char* item;
        const char* begin;
        const char* end;
        int rows;
    };
    // Each step starts from the state the step before left: 上一年 from 2025 gives 2024, then 2月份
    // gives February 2024 ending on the 29th of the leap year, 上一年 again gives 2023, 下半年 takes the
    // second half of that year, and 下一年 steps forward to 2024; 前年 lands on 2023 and 今年 on 2025.
    const Step steps[] = {
        {page_->pgLeft->lsbYear, "上一年", "2024-01-01", "2024-12-31", 1},
        {page_->pgLeft->lsbMonth, "2月份", "2024-02-01", "2024-02-29", 1},
        {page_->pgLeft->lsbYear, "上一年", "2023-01-01", "2023-12-31", 0},
        {page_->pgLeft->lsbMonth, "下半年", "2023-07-01", "2023-12-31", 0},
        {page_->pgLeft->lsbYear, "下一年", "2024-01-01", "2024-12-31", 1},
        {page_->pgLeft->lsbYear, "前年", "2023-01-01", "2023-12-31", 0},
        {page_->pgLeft->lsbYear, "今年", "2025-01-01", "2025-12-31", 2},
        {page_->pgLeft->lsbMonth, "上半年", "2025-01-01", "2025-06-30", 2},
    };
    for (const Step& s : steps) {
        click(s.list, s.item);
        EXPECT_EQ(last().begin, QString::fromUtf8(s.begin)) << s.item;
        EXPECT_EQ(last().end, QString::fromUtf8(s.end)) << s.item;
        // dt2 is compared too, so the date boxes must show the range that was searched.
        EXPECT_EQ(page_->pgLeft->dt2->date(), QDate::fromString(QString::fromUtf8(s.end), Qt::ISODate));
        EXPECT_EQ(rows(), s.rows) << s.item;
    }
}

TEST_F(BillListPageTest, StateButtonsAndFieldSearch) {
    // rbSH searches approved bills (bsComfir) and rbUnSH unapproved ones (bsCancel); May 2025
    // holds one of each.
    page_->pgLeft->rbSH->click();
    EXPECT_EQ(last().state, TBillState::bsComfir);
    EXPECT_EQ(rows(), 1);
    page_->pgLeft->rbUnSH->click();
    EXPECT_EQ(last().state, TBillState::bsCancel);
    EXPECT_EQ(rows(), 1);
    page_->pgLeft->rbAll->click();
    EXPECT_EQ(rows(), 2);

    // "张" not exact: any part; exact: the whole value.
    emit page_->pgLeft->cbbField->refillRequested();
    // Emitting refillRequested makes the box ask the page for its fields, so index 0 is CusName.
    page_->pgLeft->cbbField->setCurrentIndex(0);
    // The spaces around the key are trimmed before it reaches SearchRecord.
    page_->pgLeft->edtKey->setText(QStringLiteral(" 张三 "));
    page_->pgLeft->btnSearch->click();
    EXPECT_EQ(last().field, QStringLiteral("CusName"));
    EXPECT_EQ(last().value, QStringLiteral("张三"));
    EXPECT_TRUE(last().like);
    // Not exact: both 张三 and 张三丰 match.
    EXPECT_EQ(rows(), 2);
    page_->pgLeft->cbxLike->setChecked(true);
    page_->pgLeft->btnSearch->click();
    EXPECT_FALSE(last().like);
    // Exact: only 张三 matches.
    EXPECT_EQ(rows(), 1);

    // A quote in the key is searched for as text.
    page_->pgLeft->dt1->setDate(QDate(2024, 1, 1));
    page_->pgLeft->edtKey->setText(QStringLiteral("O'Neil"));
    page_->pgLeft->btnSearch->click();
    EXPECT_EQ(rows(), 1);
    // The quote did not end the literal: the row was found and the table still holds its three
    // bills.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BUSBILL")), 3);

    // A field with an empty value is ignored; a box showing no field searches no field.
    page_->pgLeft->edtKey->clear();
    page_->pgLeft->btnSearch->click();
    // With the key cleared the field is ignored, leaving every bill from 2024-01-01 to the end of
    // May 2025, which is all three.
    EXPECT_EQ(rows(), 3);
    // Index -1 leaves the box showing no field even though a key is typed.
    page_->pgLeft->cbbField->setCurrentIndex(-1);
    page_->pgLeft->edtKey->setText(QStringLiteral("张三"));
    page_->pgLeft->btnSearch->click();
    EXPECT_TRUE(last().field.isEmpty());
    EXPECT_EQ(rows(), 3);
    // The paging bar still reads the first page after all these searches.
    EXPECT_EQ(page_->pnlPage->lbPage->text(), QStringLiteral("第1页"));
}

TEST_F(BillListPageTest, UnapprovedBillsAreRedAndPopupFollowsButtons) {
    const auto* model = page_->DBGridMain->dataModel();
    // Rows by BILLCODE DESC: CK.20250510 (unapproved) then CK.20250503.
    EXPECT_EQ(model->data(model->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(model->data(model->index(1, 0), Qt::ForegroundRole).value<QColor>().isValid());

    auto* confirm = page_->pmMain->findChild<QAction*>(QStringLiteral("pmSH"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), QStringLiteral("审核当前单据"));
    // The pop-up item acts only while its button is enabled, so the disabled button swallows the
    // first trigger.
    page_->btnSH->setEnabled(false);
    confirm->trigger();
    EXPECT_EQ(page_->confirms, 0);
    page_->btnSH->setEnabled(true);
    confirm->trigger();
    EXPECT_EQ(page_->confirms, 1);

    // A double-clicked row is viewed only while btnView is enabled.
    emit page_->DBGridMain->rowDoubleClicked(0);
    EXPECT_EQ(page_->views, 1);
    page_->btnView->setEnabled(false);
    emit page_->DBGridMain->rowDoubleClicked(0);
    EXPECT_EQ(page_->views, 1);

    // Every named part of the page can be found by its object name.
    for (const char* name :
         {"ttBar",    "btnAdd",   "btnMod",  "btnDel",  "btnView",   "btnRefresh", "btnExcel",
          "btnPrint", "btnSH",    "btnUnSH", "btnMore", "btnClose",  "DBGridMain", "DBGridDetail",
          "pgLeft",   "cbbField", "edtKey",  "cbxLike", "btnSearch", "lsbYear",    "lsbMonth",
          "dt1",      "dt2",      "lbTotal", "lbPage",  "lbCount"})
        EXPECT_NE(page_->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
}

// However wide the page, the search panel and the grids stand side by side: the room the panel
// does not take goes to the grids, not to an empty strip between them.
TEST_F(BillListPageTest, TheGridsTakeTheRoomTheSearchPanelLeaves) {
    // Three sizes from small to wide; show and processEvents let the layout settle before anything
    // is measured.
    for (const QSize size : {QSize(800, 600), QSize(1920, 1000), QSize(1366, 700)}) {
        page_->resize(size);
        page_->show();
        QCoreApplication::processEvents();
        SCOPED_TRACE(page_->width());  // a headless screen may keep the page smaller
        // The panel's right edge and the grid's left edge, both in page coordinates.
        const int panelRight = page_->pgLeft->mapTo(page_.get(), QPoint(page_->pgLeft->width(), 0)).x();
        const int gridLeft = page_->DBGridMain->mapTo(page_.get(), QPoint(0, 0)).x();
        // At most 12 pixels of gap between the panel and the grid.
        EXPECT_LE(gridLeft - panelRight, 12);
        // The grid takes all the width the panel leaves, allowing 40 pixels for margins.
        EXPECT_GT(page_->DBGridMain->width(), page_->width() - page_->pgLeft->width() - 40);
    }
}
