#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IMessageMetadata;
}  // namespace Firebird

// The floor of the benchmark: the least a client must do on the bare Firebird OO API to run a
// statement, with none of the program's layers. Positional "?" parameters are given as text and
// written into the message in the types the engine declared; result rows are copied out as the
// engine delivers them.
namespace raw {

class Attachment;

// One prepared statement with its cursor buffer.
class Statement {
public:
    Statement(Attachment& att, Firebird::ITransaction* tra, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs with the given parameter texts (an empty QString for NULL). For a SELECT the rows are
    // fetched and copied into rows(); returns the row count, else the affected rows.
    int64_t run(const QStringList& params = {});

    // Values of the last fetched rows (after run of a SELECT).
    int rowCount() const { return static_cast<int>(rows_.size()); }
    int64_t int64At(int row, int col) const;  // integer or scaled NUMERIC as stored
    bool isNullAt(int row, int col) const;
    QByteArray textAt(int row, int col) const;

private:
    void prepareInput(const QStringList& params);

    Attachment& att_;
    Firebird::ITransaction* tra_;
    Firebird::IStatement* stmt_ = nullptr;
    Firebird::IMessageMetadata* outMeta_ = nullptr;
    Firebird::IMessageMetadata* inMeta_ = nullptr;
    unsigned inCount_ = 0;
    std::vector<unsigned char> inBuffer_;
    std::vector<unsigned char> outBuffer_;
    std::vector<std::vector<unsigned char>> rows_;
    bool select_ = false;
};

class Attachment {
public:
    // A file through the embedded engine, or "host/port:path" on a server with user and password.
    explicit Attachment(const QString& database, const QString& user = QStringLiteral("SYSDBA"),
                        const QString& password = QString());
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // Read-committed, write, wait transactions as the program starts them.
    Firebird::ITransaction* begin();
    void commit(Firebird::ITransaction* tra);
    void rollback(Firebird::ITransaction* tra);

    // One statement in its own transaction; returns rows fetched or affected.
    int64_t runOnce(const QString& sql, const QStringList& params = {});

    Firebird::IAttachment* handle() { return att_; }

private:
    Firebird::IAttachment* att_ = nullptr;
};

}  // namespace raw
