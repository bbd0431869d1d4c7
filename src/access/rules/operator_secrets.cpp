/*
 * Stores an operator's password hash in ZLUSERINFO.USERPASSWORD, first widening that column when
 * the Firebird system tables report it narrower than kPasswordColumnLength. storePassword hashes,
 * widens and then writes inside one transaction. writeStoredPassword is the write alone, for
 * callers that already run a transaction and have widened the column.
 */
#include "access/rules/operator_secrets.h"

#include <stdexcept>

#include "core/password_hash.h"
#include "data/data_module.h"
#include "data/fb/transaction.h"

namespace operator_secrets {

void ensurePasswordColumn(Tdm& dm) {
    const DataSet width = dm.query(
        QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE RF.RDB$RELATION_NAME = :sTable AND RF.RDB$FIELD_NAME = :sField"),
        {{QStringLiteral("sTable"), QStringLiteral("ZLUSERINFO")},
         {QStringLiteral("sField"), QStringLiteral("USERPASSWORD")}});
    // No row means the table or field was not found, and nothing is altered. For example, a width
    // of 20 is below 200 and gets ALTERed to VARCHAR(200); a width of 200 is left as it is.
    if (width.isEmpty() || width.value(0, 0).toInt() >= kPasswordColumnLength) return;
    dm.execute(QStringLiteral("ALTER TABLE ZLUSERINFO ALTER COLUMN USERPASSWORD TYPE VARCHAR(%1)")
                   .arg(kPasswordColumnLength));
}

void writeStoredPassword(fb::Transaction& tx, const QString& code, const QString& stored) {
    const qint64 rows = tx.execute(QStringLiteral("UPDATE ZLUSERINFO SET USERPASSWORD=:sPWD WHERE USERCODE=:sCode"),
                                   {{QStringLiteral("sPWD"), stored}, {QStringLiteral("sCode"), code}});
    // Any count other than one throws, and the exception leaves the transaction callback. A count
    // of zero means the code no longer has a row.
    if (rows != 1) throw std::runtime_error("该操作员已不存在。");
}

QString storePassword(Tdm& dm, const QString& code, const QString& plain) {
    const QString stored = PasswordHash::make(plain);
    // The column is widened only for a non-empty stored form; an empty one is written without
    // checking the width.
    if (!stored.isEmpty()) ensurePasswordColumn(dm);
    dm.inTransaction([&](fb::Transaction& tx) { writeStoredPassword(tx, code, stored); });
    return stored;
}

}  // namespace operator_secrets
