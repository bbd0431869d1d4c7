// The toolbars of the pages: icons beside the texts where the icon theme has them, texts alone
// where it has not.

#include <gtest/gtest.h>

#include <QIcon>
#include <QToolButton>

#include "framework/data_manager_page.h"
#include "widget_test_support.h"

namespace {

QList<QToolButton*> commands(const TfrmBaseDataManager& page) {
    return {page.btnAdd,   page.btnMod, page.btnDel,  page.btnView, page.btnRefresh, page.btnExcel,
            page.btnPrint, page.btnSH,  page.btnUnSH, page.btnMore, page.btnClose};
}

class ToolbarLook : public ::testing::Test {
protected:
    void SetUp() override {
        widgetTestApp();
        theme_ = QIcon::themeName();
    }
    void TearDown() override { QIcon::setThemeName(theme_); }
    QString theme_;
};

TEST_F(ToolbarLook, CommandsShowTheirIconBesideTheirText) {
    QIcon::setThemeName(QStringLiteral("breeze"));  // installed by scripts/setup.sh
    TfrmBaseDataManager page;
    for (QToolButton* b : commands(page)) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_FALSE(b->text().trimmed().isEmpty());
    }
}

TEST_F(ToolbarLook, WithoutAThemeTheTextsStandAlone) {
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    TfrmBaseDataManager page;
    for (QToolButton* b : commands(page)) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_TRUE(b->icon().isNull());
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextOnly);
        EXPECT_FALSE(b->text().trimmed().isEmpty());
    }
}

}  // namespace
