#include "app/startup_environment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QTemporaryDir>

#include "framework/widget_test_support.h"

namespace {

TEST(StartupEnvironmentTest, ScreensBelow1024By768AreTooSmall) {
    struct Case {
        int width;
        int height;
        bool tooSmall;
    };
    const Case cases[] = {
        {1024, 768, false}, {1023, 768, true}, {1024, 767, true},
        {800, 600, true},   {1920, 1080, false}, {1366, 700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(startup_environment::screenTooSmall(QSize(c.width, c.height)), c.tooSmall);
    }
}

TEST(StartupEnvironmentTest, NumbersFollowTheFixedSeparatorsWhateverTheDesktopLanguage) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    startup_environment::applyFixedLocale();
    const QLocale locale;
    EXPECT_EQ(locale.toString(1234567.5, 'f', 2), "1,234,567.50");
    EXPECT_EQ(locale.decimalPoint(), ".");
    EXPECT_EQ(QDate(2024, 3, 5).toString(QString::fromLatin1(startup_environment::kDateFormat)), "2024-03-05");
    QLocale::setDefault(QLocale::c());
}

// A window system appends the application display name to every title ("账套密码… 理软件"): none
// is set, so every window shows exactly its own caption.
TEST(StartupEnvironmentTest, WindowTitlesAreLeftAsTheWindowsSetThem) {
    widgetTestApp();
    startup_environment::applyApplicationLook();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

// The desktop's theme when it has one, Breeze where the desktop names none, nothing when neither
// is installed (the toolbars then show texts alone).
TEST(StartupEnvironmentTest, IconThemeFallsBackToBreezeWhenInstalled) {
    QTemporaryDir dir;
    const auto install = [&](const char* theme) {
        QDir(dir.path()).mkpath(QString::fromLatin1(theme));
        QFile f(dir.filePath(QString::fromLatin1(theme) + QStringLiteral("/index.theme")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    const QStringList paths{dir.path()};
    EXPECT_EQ(startup_environment::chooseIconTheme(QString(), paths), QString());
    install("breeze");
    install("Adwaita");
    const struct {
        const char* desktop;
        const char* chosen;
    } cases[] = {{"", "breeze"}, {"hicolor", "breeze"}, {"Adwaita", "Adwaita"}, {"Oxygen", "breeze"}};
    for (const auto& c : cases)
        EXPECT_EQ(startup_environment::chooseIconTheme(QString::fromLatin1(c.desktop), paths),
                  QString::fromLatin1(c.chosen))
            << c.desktop;
}

}  // namespace
