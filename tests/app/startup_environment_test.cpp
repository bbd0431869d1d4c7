#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include "app/startup_environment.h"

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

}  // namespace
