#pragma once

// A data module on a fresh copy of the template account set, installed as the program's data
// module, with a scripted prompter and a QApplication, for the page tests of the framework.

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "support/scripted_prompter.h"
#include "core/session_state.h"
#include "data/data_module.h"
#include "data/fb/transaction.h"
#include "support/template_copy.h"
#include "widget_test_support.h"

class FrameworkDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        widgetTestApp();
        ASSERT_TRUE(db_.isValid()) << db_.error().toStdString();
        session_.setAppPath(db_.appPath());
        session_.DBType = kDBTypeStandalone;
        session_.CurDBName = QStringLiteral("test");
        session_.iPageSize = 50;
        ASSERT_TRUE(SysOptions::createDefaultFile(session_.sysSetPath(), session_.AppPath));
        dm_ = std::make_unique<Tdm>(session_);
        dm_->ConnToLocalFireBird();
        prompts_.clear();
    }

    void TearDown() override {
        dm_.reset();
    }

    // Goods S00001 ... S<n>, named 商品1 ... 商品n, in use.
    void insertGoods(int n) {
        dm_->inTransaction([n](fb::Transaction& tx) {
            for (int i = 1; i <= n; ++i)
                tx.execute(
                    QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPSTATE) VALUES (:c, :n, TRUE)"),
                    {{QStringLiteral("c"), QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0'))},
                     {QStringLiteral("n"), QStringLiteral("商品%1").arg(i)}});
        });
    }
    int count(const QString& sql, const QVariantMap& params = {}) {
        return dm_->query(sql, params).value(0, 0).toInt();
    }

    TempAccountSet db_;
    SessionState session_;
    ScriptedPrompter prompts_;
    ScopedPrompter scope_{prompts_};
    std::unique_ptr<Tdm> dm_;
};
