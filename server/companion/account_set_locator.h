#pragma once

#include <QString>

// Turns an account-set name from a request into its database file <data>/<name>.FDB, serving only plain
// names whose file lies directly inside the data folder: a request can never reach another file.
class AccountSetLocator {
public:
    enum class Outcome { Found, InvalidName, NotAnAccountSet, NotFound };

    explicit AccountSetLocator(const QString& dataDir);  // dataDir: canonical path
    Outcome locate(const QString& name, QString& databasePath) const;

    // The line a refused request gets.
    static QString refusal(Outcome outcome, const QString& name);

private:
    bool isReservedFile(const QString& path) const;

    QString dataDir_;
};
