#include "data/fb/packed_page.h"

#include "data/fb/block_batch.h"
#include "data/fb/connection.h"
#include "data/fb/fb_api.h"
#include "data/fb/named_sql.h"
#include "data/fb/prepared_call.h"
#include "data/fb/statement.h"

namespace fb {

namespace {

using detail::MessageField;

// The page window as parameters of the statement.
const char* const kWindow = " FIRST (:XM_PAGE_ROWS) SKIP (:XM_PAGE_SKIP)";
const QLatin1String kRowsName("XM_PAGE_ROWS");
const QLatin1String kSkipName("XM_PAGE_SKIP");

// The statement text a block may hold (the engine takes 64 KiB of statement text).
constexpr int kMaxBlockBytes = 60000;
// The text of a number, date, time or truth value.
constexpr int kScalarTextLength = 40;

// PSQL: the packed form of variable V<n> of this field.
QString packedVariable(int n, const MessageField& f) {
    const QString variable = QStringLiteral("V%1").arg(n);
    const bool text = f.type == SQL_TEXT || f.type == SQL_VARYING;
    const QString bytes =
        text ? QStringLiteral("CAST(%1 AS VARCHAR(%2) CHARACTER SET OCTETS)")
                   .arg(variable)
                   .arg(qMax(1u, f.length))
             : QStringLiteral("CAST(%1 AS VARCHAR(%2))").arg(variable).arg(kScalarTextLength);
    return QStringLiteral("COALESCE(LPAD(OCTET_LENGTH(%1), 5, '0') || %1, '-0001')").arg(bytes);
}

// Unpacks one chunk of rows into the set.
void appendRows(DataSet& set, const QVector<MessageField>& columns, const QByteArray& chunk) {
    int pos = 0;
    while (pos < chunk.size()) {
        QVariantList row;
        row.reserve(columns.size());
        for (const MessageField& f : columns) {
            const std::optional<QByteArray> text = BlockBatch::unpack(chunk, pos);
            row.append(text ? detail::decodeText(f, *text) : QVariant());
        }
        set.appendRow(row);
    }
}

bool packableShape(const QVector<MessageField>& inputs, const QVector<MessageField>& outputs) {
    if (outputs.isEmpty()) return false;
    for (const MessageField& f : inputs)
        if (detail::declarationOf(f).isEmpty()) return false;
    for (const MessageField& f : outputs)
        if (!detail::hasTextForm(f) || detail::declarationOf(f).isEmpty()) return false;
    return true;
}

}  // namespace

PackedPage::PackedPage(Transaction& tx, const QString& sql) {
    const QString windowed = WindowedSql(sql, QString::fromLatin1(kWindow));
    try {
        QVector<MessageField> inputs;
        {
            const Statement prepared(tx, windowed);
            if (!prepared.isSelect()) return;
            prepared.describe(&inputs, &outputs_);
        }
        const NamedSql named = NamedSql::parse(windowed);
        const QString block = blockSql(named.text, inputs, outputs_);
        if (block.isEmpty()) return;
        positions_ = named.positions;
        call_ = std::make_unique<PreparedCall>(
            tx, block, inputs, QVector<ValueKind>{ValueKind::Bytes, ValueKind::Bytes, ValueKind::Integer},
            kChunkBytes);
    } catch (const Error& e) {
        // Not every statement can be windowed or run inside a block; the cursor reads those.
        if (e.isConnectionLost()) throw;
    }
}

PackedPage::~PackedPage() = default;

QString PackedPage::blockSql(const QString& positionalSql, const QVector<MessageField>& inputs,
                             const QVector<MessageField>& outputs) {
    const QStringList parts = positionalSql.split(QLatin1Char('?'));
    if (!packableShape(inputs, outputs) || parts.size() != inputs.size() + 1) return {};
    QString statement;
    for (int i = 0; i < inputs.size(); ++i) statement += parts[i] + QStringLiteral(":P%1").arg(i + 1);
    statement += parts.last();
    statement = statement.trimmed();
    while (statement.endsWith(QLatin1Char(';'))) statement = statement.chopped(1).trimmed();

    QStringList parameters;
    for (int i = 0; i < inputs.size(); ++i)
        parameters.append(QStringLiteral("P%1 %2 = ?").arg(i + 1).arg(detail::declarationOf(inputs[i])));
    QString declarations = QStringLiteral("DECLARE T VARCHAR(%1) CHARACTER SET OCTETS;\n").arg(kMaxBytes);
    QStringList into, packed;
    for (int i = 0; i < outputs.size(); ++i) {
        const MessageField& f = outputs[i];
        declarations += QStringLiteral("DECLARE V%1 %2;\n").arg(i + 1).arg(detail::declarationOf(f));
        into.append(QStringLiteral(":V%1").arg(i + 1));
        packed.append(packedVariable(i + 1, f));
    }
    // Rows go to R1 until one does not fit, then to R2; a row that fits neither ends the block
    // with MORE = 1. The statement's text stands on lines of its own, so a trailing "--" comment
    // of it ends there.
    const QString block =
        QStringLiteral("EXECUTE BLOCK") +
        (parameters.isEmpty() ? QString()
                              : QStringLiteral(" (") + parameters.join(QStringLiteral(", ")) + ')') +
        QStringLiteral(
            "\nRETURNS (R1 VARCHAR(%1) CHARACTER SET OCTETS, R2 VARCHAR(%1) CHARACTER SET OCTETS, "
            "MORE INTEGER)\nAS\n")
            .arg(kChunkBytes) +
        declarations + QStringLiteral("BEGIN\nR1 = '';\nR2 = '';\nMORE = 0;\nFOR\n") + statement +
        QStringLiteral("\nINTO ") + into.join(QStringLiteral(", ")) + QStringLiteral(" DO\nBEGIN\nT = ") +
        packed.join(QStringLiteral(" || ")) +
        QStringLiteral(
            ";\nIF (OCTET_LENGTH(R2) = 0 AND OCTET_LENGTH(R1) + OCTET_LENGTH(T) <= %1) THEN R1 = R1 || T;\n"
            "ELSE IF (OCTET_LENGTH(R2) + OCTET_LENGTH(T) <= %1) THEN R2 = R2 || T;\n"
            "ELSE\nBEGIN\nMORE = 1;\nLEAVE;\nEND\nEND\nSUSPEND;\nEND")
            .arg(kChunkBytes);
    if (detail::toEngineText(block).size() > kMaxBlockBytes) return {};
    return block;
}

std::optional<DataSet> PackedPage::read(Transaction& tx, const QVariantMap& params, int skip, int maxRows) {
    if (!call_ || maxRows < 0) return std::nullopt;
    // A value for every parameter and no value for a name the statement lacks, as binding asks.
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        const QString name = it.key().toUpper();
        if (!positions_.contains(name) || name == kRowsName || name == kSkipName) return std::nullopt;
    }
    QVariantList values;
    for (const QString& name : positions_) {
        if (name == kRowsName) {
            values.append(maxRows);
        } else if (name == kSkipName) {
            values.append(qMax(0, skip));
        } else {
            const std::optional<QVariant> value = NamedSql::valueOf(params, name);
            if (!value) return std::nullopt;
            values.append(*value);
        }
    }
    const QVariantList answer = call_->run(tx, values);
    if (answer.value(2).toInt() != 0) return std::nullopt;

    DataSet set;
    for (const MessageField& f : outputs_)
        set.addColumn(f.name, detail::fieldTypeOf(f), detail::fieldSizeOf(f));
    appendRows(set, outputs_, answer.value(0).toByteArray());
    appendRows(set, outputs_, answer.value(1).toByteArray());
    set.first();
    return set;
}

}  // namespace fb
