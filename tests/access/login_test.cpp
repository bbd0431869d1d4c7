// The login: operators in use, the preset name, the check of name and password through the hash,
// the session it leaves, LastLoginUser, and the offer to set a password after an empty one.

#include <QFile>

#include "access/rules/login_service.h"
#include "access/rules/operator_secrets.h"
#include "access_test_support.h"
#include "core/sysset_ini.h"

namespace {

class Login : public AccessFixture {
protected:
    void SetUp() override {
        AccessFixture::SetUp();
        addOperator(QStringLiteral("E001"), QStringLiteral("张三"), QStringLiteral("Zs_2024"));
        addOperator(QStringLiteral("E002"), QStringLiteral("李四"), QStringLiteral("ls"), /*state=*/0);
        addOperator(QStringLiteral("Admin"), QStringLiteral("王五"), QStringLiteral("ww"));
    }
};

TEST_F(Login, OffersOperatorsInUseAndPresetsTheBuiltInOperatorForTheDefaultName) {
    LoginService login(*dm_);
    const QStringList names = login.operatorNames();
    EXPECT_TRUE(names.contains(QStringLiteral("管理员")));
    EXPECT_TRUE(names.contains(QStringLiteral("张三")));
    EXPECT_FALSE(names.contains(QStringLiteral("李四")));  // stopped

    // The default LastLoginUser "admin" names no operator: the built-in operator's name is preset.
    EXPECT_EQ(login.presetName(QStringLiteral("admin")), QStringLiteral("管理员"));
    EXPECT_EQ(login.presetName(QStringLiteral(" 张三 ")), QStringLiteral("张三"));
    EXPECT_EQ(login.presetName(QStringLiteral("E001")), QStringLiteral("张三"));
    EXPECT_EQ(login.presetName(QStringLiteral("李四")), QString());  // stopped: not offered
    EXPECT_EQ(login.presetName(QStringLiteral("无此人")), QString());
}

TEST_F(Login, ChecksNameAndPasswordThroughTheHash) {
    struct Case {
        const char* name;
        const char* password;
        LoginService::Result result;
        const char* code;
        const char* message;
    };
    // Each try after the wait of the one before; the wait grows with the operator's failures.
    const char* refused1 = "友情提示: 操作员或密码不正确。\n为了安全，1 秒后才能再次登陆。";
    const char* refused2 = "友情提示: 操作员或密码不正确。\n为了安全，2 秒后才能再次登陆。";
    const Case cases[] = {
        {"管理员", "", LoginService::Result::LoggedIn, "admin", nullptr},  // first use: empty password
        {" 张三 ", " Zs_2024 ", LoginService::Result::LoggedIn, "E001", nullptr},
        {"张三", "zs_2024", LoginService::Result::Refused, "", refused1},
        {"张三", "", LoginService::Result::Refused, "", refused2},
        {"管理员", "x", LoginService::Result::Refused, "", refused1},
        {"李四", "ls", LoginService::Result::Refused, "", refused1},  // stopped
        {"无此人", "", LoginService::Result::Refused, "", refused1},
        {"  ", "x", LoginService::Result::NameEmpty, "", "友情提示: 操作员名称不能为空。"},
        {"王五", "ww", LoginService::Result::LoggedIn, "Admin", nullptr},
    };
    for (const Case& c : cases) {
        passSeconds(LoginThrottle::kMaxWaitSeconds);
        session_.CurUserCode.clear();
        EXPECT_EQ(LoginService(*dm_).login(QString::fromUtf8(c.name), QString::fromUtf8(c.password)), c.result)
            << c.name << "/" << c.password;
        EXPECT_EQ(session_.CurUserCode, QString::fromUtf8(c.code)) << c.name;
        const QStringList expected = c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
        EXPECT_EQ(takeTranscript(), expected) << c.name;
    }
}

TEST_F(Login, SessionKeepsTheStoredFormNotTheTypedPasswordAndLastLoginUserIsWritten) {
    ASSERT_EQ(LoginService(*dm_).login(QStringLiteral("张三"), QStringLiteral(" Zs_2024 ")),
              LoginService::Result::LoggedIn);
    EXPECT_EQ(session_.CurUserName, QStringLiteral("张三"));
    EXPECT_EQ(session_.CurUserCode, QStringLiteral("E001"));
    EXPECT_NE(session_.CurUserPassWord, QStringLiteral("Zs_2024"));
    EXPECT_EQ(session_.CurUserPassWord, stored(QStringLiteral("E001")));
    EXPECT_EQ(SysSetIni(session_.sysSetPath())
                  .readString(QStringLiteral("SysSet"), QStringLiteral("LastLoginUser"), QString()),
              QStringLiteral("张三"));
}

TEST_F(Login, PlainPasswordFromBeforeHashingLogsInOnceAndIsReplacedByItsHash) {
    // An account set of the old layout: a 20-character password column holding the text.
    dm_->execute(QStringLiteral("DELETE FROM ZLUSERINFO"));
    dm_->execute(QStringLiteral("DROP TABLE ZLUSERINFO"));
    dm_->execute(QStringLiteral("CREATE TABLE ZLUSERINFO (USERCODE VARCHAR(200) NOT NULL PRIMARY KEY, USERNAME "
                                "VARCHAR(1000), USERPASSWORD VARCHAR(20), USESTATE INTEGER, USERWENTI VARCHAR(1000), "
                                "USERDAAN VARCHAR(1000), USERNOTE VARCHAR(1000))"));
    dm_->execute(QStringLiteral("INSERT INTO ZLUSERINFO VALUES ('E009', '赵六', 'Old123', 1, '', '', '')"));

    EXPECT_EQ(LoginService(*dm_).login(QStringLiteral("赵六"), QStringLiteral("old123")), LoginService::Result::Refused);
    takeTranscript();
    passSeconds(1);
    ASSERT_EQ(LoginService(*dm_).login(QStringLiteral("赵六"), QStringLiteral("Old123")), LoginService::Result::LoggedIn);
    const QString now = stored(QStringLiteral("E009"));
    EXPECT_TRUE(PasswordHash::isHash(now));
    EXPECT_TRUE(PasswordHash::verify(now, QStringLiteral("Old123")));
    EXPECT_EQ(session_.CurUserPassWord, now);
    EXPECT_EQ(LoginService(*dm_).login(QStringLiteral("赵六"), QStringLiteral("Old123")), LoginService::Result::LoggedIn);
}

TEST_F(Login, AfterAnEmptyPasswordTheOperatorIsAskedToSetOne) {
    ASSERT_EQ(LoginService(*dm_).login(QStringLiteral("管理员"), QString()), LoginService::Result::LoggedIn);

    // Declined: the password stays empty.
    prompts_.answerYesNo(false);
    EXPECT_FALSE(LoginService(*dm_).offerPasswordSetup());
    EXPECT_EQ(stored(QStringLiteral("admin")), QString());
    EXPECT_EQ(prompts_.calls().size(), 1);
    EXPECT_EQ(prompts_.calls().first().text, LoginService::setupQuestion());
    takeTranscript();

    // Accepted: an empty box, a mismatch, then the same password twice.
    prompts_.answerYesNo(true);
    prompts_.answerPassword(QString());
    prompts_.answerPassword(QStringLiteral("Adm1n"));
    prompts_.answerPassword(QStringLiteral("Adm1x"));
    prompts_.answerPassword(QStringLiteral("Adm1n"));
    prompts_.answerPassword(QStringLiteral("Adm1n"));
    EXPECT_TRUE(LoginService(*dm_).offerPasswordSetup());
    EXPECT_EQ(prompts_.unusedAnswers(), 0);
    const QStringList messages = prompts_.texts();
    EXPECT_TRUE(messages.contains(QStringLiteral("新密码不能为空。")));
    EXPECT_TRUE(messages.contains(QStringLiteral("两次输入的新密码不一致，请重新输入。")));
    EXPECT_EQ(messages.last(), QStringLiteral("已成功设置登陆密码，请您记住新密码。"));
    EXPECT_TRUE(PasswordHash::verify(stored(QStringLiteral("admin")), QStringLiteral("Adm1n")));
    EXPECT_EQ(session_.CurUserPassWord, stored(QStringLiteral("admin")));
    takeTranscript();

    EXPECT_EQ(LoginService(*dm_).login(QStringLiteral("管理员"), QString()), LoginService::Result::Refused);
    takeTranscript();
    passSeconds(1);
    EXPECT_EQ(LoginService(*dm_).login(QStringLiteral("管理员"), QStringLiteral("Adm1n")), LoginService::Result::LoggedIn);
}

// Guessing is slowed down: after each failed try of an operator the next one is checked only after a
// wait that doubles up to 30 s; a try before that is refused unchecked, even with the right password.
// Other operators are not held up, and a right password after the wait logs in as before.
TEST_F(Login, EachFailedTryMakesTheNextWaitLonger) {
    using R = LoginService::Result;
    const struct {
        int afterSeconds;  // since the step before
        const char* name;
        const char* password;
        R result;
        int wait;  // the wait named in the message
    } steps[] = {
        {0, "张三", "guess1", R::Refused, 1},
        {0, "张三", "Zs_2024", R::TooSoon, 1},  // the right password, too soon: not checked
        {0, "王五", "ww", R::LoggedIn, 0},      // another operator is not held up
        {1, "张三", "guess2", R::Refused, 2},
        {1, "张三", "guess3", R::TooSoon, 1},
        {1, "张三", "guess3", R::Refused, 4},
        {4, "张三", "guess4", R::Refused, 8},
        {8, "张三", "guess5", R::Refused, 16},
        {15, "张三", "guess6", R::TooSoon, 1},
        {1, "张三", "guess6", R::Refused, 30},
        {30, "张三", "guess7", R::Refused, 30},  // capped
        {30, "张三", "Zs_2024", R::LoggedIn, 0},
        {0, "张三", "guess8", R::Refused, 1},  // a login clears the count
    };
    for (const auto& s : steps) {
        passSeconds(s.afterSeconds);
        const QString what =
            QStringLiteral("%1/%2").arg(QString::fromUtf8(s.name), QString::fromUtf8(s.password));
        EXPECT_EQ(LoginService(*dm_).login(QString::fromUtf8(s.name), QString::fromUtf8(s.password)),
                  s.result)
            << what.toStdString();
        QStringList expected;
        if (s.result == R::Refused)
            expected << QStringLiteral("友情提示: 操作员或密码不正确。\n为了安全，%1 秒后才能再次登陆。")
                            .arg(s.wait);
        else if (s.result == R::TooSoon)
            expected << QStringLiteral("友情提示: 登陆失败次数过多，请 %1 秒后再登陆。").arg(s.wait);
        EXPECT_EQ(takeTranscript(), expected) << what.toStdString();
    }
}

TEST_F(Login, CancellingThePasswordBoxesLeavesTheEmptyPassword) {
    ASSERT_EQ(LoginService(*dm_).login(QStringLiteral("管理员"), QString()), LoginService::Result::LoggedIn);
    prompts_.answerYesNo(true);
    prompts_.cancelPassword();
    EXPECT_FALSE(LoginService(*dm_).offerPasswordSetup());
    EXPECT_EQ(stored(QStringLiteral("admin")), QString());
}

// "不再提示" silences the question for that operator of that account set only; the built-in
// operator is never offered the box and is asked until he has a password.
TEST_F(Login, AnOperatorMayStopTheQuestionTheBuiltInOperatorMayNot) {
    addOperator(QStringLiteral("E003"), QStringLiteral("赵六"), QString());
    addOperator(QStringLiteral("E004"), QStringLiteral("钱七"), QString());
    struct Step {
        const char* name;
        const char* account;
        bool asked;
        bool tick;
    };
    const Step steps[] = {
        {"赵六", "editor", true, true},    // ticks 不再提示
        {"赵六", "editor", false, false},  // not asked again
        {"钱七", "editor", true, false},   // another operator still is
        {"赵六", "other", true, false},    // and so is 赵六 in another account set
        {"管理员", "editor", true, true},  // admin: the plain question, every time
        {"管理员", "editor", true, false},
    };
    const QString account = session_.CurDBName;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.name) + " " + s.account);
        session_.CurDBName =
            QString::fromLatin1(s.account) == QLatin1String("editor") ? account : QStringLiteral("other");
        ASSERT_EQ(LoginService(*dm_).login(QString::fromUtf8(s.name), QString()),
                  LoginService::Result::LoggedIn);
        prompts_.clear();
        if (s.asked) {
            prompts_.answerYesNo(false);
            prompts_.answerOptOut(s.tick);
        }
        EXPECT_FALSE(LoginService(*dm_).offerPasswordSetup());
        EXPECT_EQ(prompts_.texts(), s.asked ? QStringList{LoginService::setupQuestion()} : QStringList());
    }
}

}  // namespace
