#pragma once

#include <QString>
#include <optional>

#include "companion_config.h"

namespace fb {
class Connection;
}

// The administration of the account sets on the database server host, run there by an
// administrator (never over the service's port):
//
//   ximo-companion --init                         lays out the data folder
//   ximo-companion --list                         the registered account sets
//   ximo-companion --new-account-set 名称 [--note 说明]
//   ximo-companion --remove-account-set 名称 [--yes]
//
// The registry Mutildb.FDB is the table the workstations list on their account-set page; it is
// read and written through the Firebird server ([Firebird] Server, User and PasswordFile of the
// configuration), so the server keeps every database file it has open to itself. New account sets
// are copies of the template xmSale.FDB in the data folder; removing one drops its database through
// the server, which refuses while a workstation has it open. Names are checked by the rules and
// answered with the texts of the program's own account-set page.
class AccountSetAdmin {
public:
    // The file names in the data folder (the workstations open "<folder>Mutildb.FDB").
    static QString registryFileName() { return QStringLiteral("Mutildb.FDB"); }
    static QString templateFileName() { return QStringLiteral("xmSale.FDB"); }

    // programDataDir: the folder the shipped registry and template are copied from.
    AccountSetAdmin(const CompanionConfig& config, const QString& programDataDir);

    // Each returns the exit code: 0 done, 1 failed or refused (the reason was printed).
    int init();
    int list();
    int create(const QString& name, const QString& note);
    int remove(const QString& name, bool assumeYes);

    // Runs config.command.
    int run();

private:
    QString dataFile(const QString& fileName) const;
    // The registry through the server; nullopt after printing why it cannot be reached.
    std::optional<fb::Connection> openRegistry();
    std::optional<QString> serverPassword();
    // Gives a new file of the data folder the owner and group of the folder and mode 0660, so the
    // server (user and group firebird) can open it.
    bool handOver(const QString& path);
    // Copies a file under a temporary name and renames it into place (never over an existing file).
    bool copyNew(const QString& source, const QString& target);

    const CompanionConfig& config_;
    QString programDataDir_;
};
