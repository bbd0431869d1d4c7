// The toolbars of the pages: icons beside the texts where the icon theme has them, texts alone
// where it has not.

#include <gtest/gtest.h>

#include <QIcon>
#include <QStandardPaths>
#include <QToolButton>

#include "core/session_state.h"
#include "data/data_module.h"
#include "framework/button_menu.h"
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
        paths_ = QIcon::themeSearchPaths();
        // Where themes are installed (the headless platform looks in its own resources only).
        QIcon::setThemeSearchPaths(paths_ + QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                                      QStringLiteral("icons"),
                                                                      QStandardPaths::LocateDirectory));
    }
    void TearDown() override {
        QIcon::setThemeName(theme_);
        QIcon::setThemeSearchPaths(paths_);
    }
    QString theme_;
    QStringList paths_;
    // The pages' data module; the toolbars never reach the database.
    SessionState session_;
    Tdm dm_{session_};
};

// With the theme scripts/setup.sh installs, and with a theme that is not there.
TEST_F(ToolbarLook, IconsBesideTheTextsWhereTheThemeHasThemTextsAloneElsewhere) {
    const struct {
        const char* theme;
        bool icons;
    } cases[] = {{"breeze", true}, {"no-such-theme", false}};
    for (const auto& c : cases) {
        QIcon::setThemeName(QString::fromLatin1(c.theme));
        TfrmBaseDataManager page(dm_);
        for (QToolButton* b : commands(page)) {
            SCOPED_TRACE(std::string(c.theme) + " " + b->objectName().toStdString());
            EXPECT_EQ(!b->icon().isNull(), c.icons);
            EXPECT_EQ(b->toolButtonStyle(), c.icons ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
            EXPECT_FALSE(b->text().trimmed().isEmpty());
        }
    }
}

// The master-data lists use their print button as "导入": it must not keep the printer's icon.
TEST_F(ToolbarLook, TheImportButtonOfAListShowsTheImportIcon) {
    QIcon::setThemeName(QStringLiteral("breeze"));
    TfrmBaseDataManager page(dm_);
    MakeImportCommand(page.btnPrint);
    EXPECT_EQ(page.btnPrint->text(), QStringLiteral("导入"));
    EXPECT_EQ(page.btnPrint->icon().name(), QStringLiteral("document-import"));
    EXPECT_EQ(page.btnPrint->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

}  // namespace
