#pragma once

// Statement texts as the floor of the benchmark runs them: the data layer's page window, and named
// parameters turned into positional markers with their values in marker order.

#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "data/fb/connection.h"
#include "data/fb/named_sql.h"

// The text with which the data layer applies a page window to a statement (its window marker
// replaced, or the statement as a derived table).
inline QString windowed(const QString& sql, int skip, int rows) { return fb::WindowedSql(sql, skip, rows); }

// Positional text and the values in marker order, from named values.
struct Positional {
    QString sql;
    QStringList names;
    explicit Positional(const QString& named) {
        const fb::NamedSql n = fb::NamedSql::parse(named);
        sql = n.text;
        names = n.positions;
    }
    QStringList values(const QHash<QString, QString>& byName) const {
        QStringList v;
        for (const QString& n : names) {
            if (!byName.contains(n)) throw std::runtime_error("floor: no value for " + n.toStdString());
            v << byName.value(n);
        }
        return v;
    }
};
