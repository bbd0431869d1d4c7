#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace fb {

// A statement with named parameters (":sCode") rewritten to Firebird's positional "?".
// The same name may occur several times; names are matched without regard to case.
// Colons inside string literals ('..', q'{..}'), quoted identifiers and comments are left
// alone. Statements that carry procedural code (CREATE/ALTER/RECREATE ..., EXECUTE BLOCK),
// where ":x" names a local variable, are passed through unchanged.
struct NamedSql {
    QString text;              // the statement as the engine gets it, with "?" placeholders
    QStringList positions;     // parameter name (upper case) of each "?", in order
    QStringList names;         // distinct names as first written, in order of first occurrence

    // Throws fb::Error for a bare "?" outside literals (placeholders must be named).
    static NamedSql parse(const QString& sql);

    // The value given for a parameter (its name in upper case, as in positions), the keys of
    // params matched without regard to case; nullopt when none is given.
    static std::optional<QVariant> valueOf(const QVariantMap& params, const QString& upperName);
};

}  // namespace fb
