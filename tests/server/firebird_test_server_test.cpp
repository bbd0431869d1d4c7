#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTcpSocket>

#include "support/firebird_server.h"

namespace {

bool acceptsConnections(quint16 port) {
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), port);
    const bool ok = probe.waitForConnected(2000);
    probe.abort();
    return ok;
}

}  // namespace

// The private server serves a database over TCP with its own SYSDBA and is gone after stop().
TEST(FirebirdTestServer, ServesDatabasesOverTcpAndStops) {
    FirebirdTestServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    ASSERT_TRUE(server.running());
    const quint16 port = server.port();
    EXPECT_NE(port, 3050);
    EXPECT_TRUE(acceptsConnections(port));

    const QString file = server.dataDir() + QStringLiteral("/probe.fdb");
    QString out;
    ASSERT_TRUE(server.createDatabase(file,
                                      QStringLiteral("CREATE TABLE T (ID INTEGER, NAME VARCHAR(20));\nCOMMIT;\n"
                                                     "INSERT INTO T VALUES (1, '账套一');\n"),
                                      &out))
        << out.toStdString();
    EXPECT_TRUE(QFileInfo(file).isFile());

    const QString query = QStringLiteral("CONNECT '%1' USER '%2' PASSWORD '%3';\nSELECT NAME FROM T WHERE ID = 1;\n")
                              .arg(FirebirdTestServer::quoted(server.remotePath(file)), server.user(),
                                   FirebirdTestServer::quoted(server.password()));
    ASSERT_TRUE(server.runIsql(query, &out)) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("账套一"))) << out.toStdString();

    // A wrong password is refused: the server checks its own security database.
    const QString wrong = QStringLiteral("CONNECT '%1' USER 'SYSDBA' PASSWORD 'not-%2';\n")
                              .arg(FirebirdTestServer::quoted(server.remotePath(file)), server.password());
    EXPECT_FALSE(server.runIsql(wrong, &out)) << out.toStdString();

    server.stop();
    EXPECT_FALSE(server.running());
    EXPECT_FALSE(acceptsConnections(port));
}
