#pragma once

#include <QString>

class Tdm;
namespace fb {
class Transaction;
}

// Writing an operator's password: always as a hash (PasswordHash), into a column wide enough for
// one. Account sets made before hashing have USERPASSWORD VARCHAR(20); it is widened first.
namespace operator_secrets {

// Width USERPASSWORD needs for a hash.
inline constexpr int kPasswordColumnLength = 200;

// Widens ZLUSERINFO.USERPASSWORD to kPasswordColumnLength when it is narrower (in its own
// transaction, before the write that needs it). fb::Error passes to the caller.
void ensurePasswordColumn(Tdm& dm);

// Sets the password of the operator `code` to `plain` (trimmed by the caller) and returns the
// stored form. Throws fb::Error on database errors and std::runtime_error when no row has that
// code.
QString storePassword(Tdm& dm, const QString& code, const QString& plain);

// The same inside a transaction the caller runs (the column must have been widened before).
void writeStoredPassword(fb::Transaction& tx, const QString& code, const QString& stored);

}  // namespace operator_secrets
