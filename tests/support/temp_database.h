#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <stdexcept>

#include "data/fb/connect_params.h"
#include "data/fb/connection.h"

// A fresh, empty Firebird database file (page size 16384, UNICODE_FSS) in its own temporary
// folder, removed with the object. The embedded engine opens a file in one process at a time,
// so every test makes its own.
class TempDatabase {
public:
    explicit TempDatabase(const QString& fileName = QStringLiteral("TEST.FDB")) {
        if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
        params_.database = QDir(dir_.path()).filePath(fileName);
        fb::Connection::createDatabase(params_);
    }

    const QString& path() const { return params_.database; }
    QString folder() const { return dir_.path(); }
    const fb::ConnectParams& params() const { return params_; }
    fb::Connection connect() const { return fb::Connection(params_); }

private:
    QTemporaryDir dir_;
    fb::ConnectParams params_;
};
