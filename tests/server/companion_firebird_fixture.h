#pragma once

// The companion service against a real private Firebird server: the server, an account set it holds
// open, the service's arguments, and a check of a database image's rows.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "companion_test_support.h"
#include "support/firebird_server.h"

inline const QString kServedAccountSet = QStringLiteral("测试账套");

// Runs a query on a database file with the embedded engine, in lock and temporary folders of its own,
// so that it shares nothing with the private server.
inline bool queryEmbedded(const QString& file, const QString& sql, QString& output) {
    static QTemporaryDir lock;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), lock.path());
    env.insert(QStringLiteral("FIREBIRD_TMP"), lock.path());
    env.remove(QStringLiteral("FIREBIRD"));
    return FirebirdTestServer::runIsqlWith(
        env, QStringLiteral("CONNECT '%1';\n%2\n").arg(FirebirdTestServer::quoted(file), sql), &output,
        {QStringLiteral("-user"), QStringLiteral("SYSDBA")});
}

class CompanionFirebirdTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        serverTestApp();
        firebird_ = new FirebirdTestServer;
        if (!firebird_->start()) return;
        // The account set is open in the server while the service copies it.
        created_ = firebird_->createDatabase(
            QDir(firebird_->dataDir()).filePath(kServedAccountSet + QStringLiteral(".FDB")),
            QStringLiteral(
                "CREATE TABLE ZLSPINFO (SPCODE VARCHAR(20), SPNAME VARCHAR(100), PRICE NUMERIC(18,4));\n"
                "COMMIT;\n"
                "INSERT INTO ZLSPINFO VALUES ('S00001', '红色圆珠笔', 12.3456);\n"
                "INSERT INTO ZLSPINFO VALUES ('S00002', '笔记本', 8.5);\n"),
            &createOutput_);
    }
    static void TearDownTestSuite() {
        delete firebird_;
        firebird_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(firebird_->running()) << firebird_->error().toStdString();
        ASSERT_TRUE(created_) << createOutput_.toStdString();
        ASSERT_TRUE(work_.isValid());
        QDir(work_.path()).mkpath(QStringLiteral("backup"));
    }

    QStringList serviceArguments(const QString& passwordFile) const {
        return {QStringLiteral("--data-dir"),
                firebird_->dataDir(),
                QStringLiteral("--backup-dir"),
                work_.filePath(QStringLiteral("backup")),
                QStringLiteral("--work-dir"),
                work_.path(),
                QStringLiteral("--firebird-server"),
                firebird_->serverAddress(),
                QStringLiteral("--firebird-password-file"),
                passwordFile};
    }

    // Entries the service may leave in its work folder (none once it has ended).
    QStringList workLeftovers() const {
        return QDir(work_.path())
            .entryList({QStringLiteral("ximo-companion*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    // The rows of the account set in a database image, as isql prints them.
    static void expectAccountSetRows(const QString& imageFile) {
        QString rows;
        ASSERT_TRUE(queryEmbedded(
            imageFile, QStringLiteral("SELECT SPCODE, SPNAME, PRICE FROM ZLSPINFO ORDER BY SPCODE;"), rows))
            << rows.toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("红色圆珠笔"))) << rows.toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("12.3456"))) << rows.toStdString();
        EXPECT_TRUE(rows.contains(QStringLiteral("笔记本"))) << rows.toStdString();
    }

    static inline FirebirdTestServer* firebird_ = nullptr;
    static inline bool created_ = false;
    static inline QString createOutput_;
    QTemporaryDir work_;
};
