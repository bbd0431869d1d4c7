#include "data/fb/immediate.h"

#include "core/decimal.h"
#include "data/fb/fb_api.h"
#include "data/fb/named_sql.h"
#include "data/fb/transaction.h"
#include "data/fb/value_codec.h"

namespace fb {

using namespace Firebird;
using detail::call;

namespace {

// The character set id of the connection's lc_ctype, for text values (0: NONE).
unsigned charSetId(const QString& lcCtype) {
    const QString name = lcCtype.trimmed().toUpper();
    if (name.isEmpty() || name == QLatin1String("UNICODE_FSS")) return 3;
    if (name == QLatin1String("UTF8")) return 4;
    return 0;
}

// A message layout for values of these kinds; text fields as long as `textBytes` says.
IMessageMetadata* layout(ThrowStatusWrapper* st, const QVector<ValueKind>& kinds,
                         const QVector<int>& textBytes, unsigned charSet) {
    IMetadataBuilder* builder = detail::master()->getMetadataBuilder(st, static_cast<unsigned>(kinds.size()));
    struct Release {
        IMetadataBuilder* b;
        ~Release() { b->release(); }
    } release{builder};
    for (int i = 0; i < kinds.size(); ++i) {
        const auto index = static_cast<unsigned>(i);
        switch (kinds[i]) {
            case ValueKind::Text:
            case ValueKind::Bytes:
                builder->setType(st, index, SQL_VARYING | 1u);
                builder->setLength(st, index, static_cast<unsigned>(qMax(1, textBytes.value(i))));
                builder->setCharSet(st, index, kinds[i] == ValueKind::Bytes ? 1u : charSet);
                break;
            case ValueKind::Number:
                builder->setType(st, index, SQL_INT64 | 1u);
                builder->setLength(st, index, sizeof(int64_t));
                builder->setScale(st, index, -4);
                break;
            case ValueKind::Integer:
                builder->setType(st, index, SQL_LONG | 1u);
                builder->setLength(st, index, sizeof(int32_t));
                break;
        }
    }
    return builder->getMetadata(st);
}

}  // namespace

bool overNetwork(const Transaction& tx) { return tx.core() && tx.core()->attachment->params.isRemote(); }

QVariantList executeImmediate(Transaction& tx, const QString& sql, const QVector<KindedValue>& params,
                              const QVector<ValueKind>& outputs, int outputBytes) {
    const auto& core = tx.core();
    core->requireActive();
    detail::AttachmentCore& attachment = *core->attachment;
    const unsigned charSet = charSetId(attachment.params.charset);

    QVector<ValueKind> inKinds;
    QVector<QByteArray> texts;
    QVector<int> textBytes;
    for (int i = 0; i < params.size(); ++i) {
        const KindedValue& p = params[i];
        inKinds.append(p.kind);
        const bool text = (p.kind == ValueKind::Text || p.kind == ValueKind::Bytes) && p.value.isValid() &&
                          !p.value.isNull();
        texts.append(text ? detail::textBytesOf(p.value, QString::number(i + 1)) : QByteArray());
        textBytes.append(static_cast<int>(texts.last().size()));
    }
    const detail::BlobContext blobs{attachment.att, core->tra};
    const QByteArray statement = detail::toEngineText(sql);

    IMessageMetadata* inMeta = nullptr;
    IMessageMetadata* outMeta = nullptr;
    struct Release {
        IMessageMetadata*& in;
        IMessageMetadata*& out;
        ~Release() {
            if (in) in->release();
            if (out) out->release();
        }
    } release{inMeta, outMeta};

    QByteArray inBuffer, outBuffer;
    QVector<detail::MessageField> outFields;
    call([&](ThrowStatusWrapper* st) {
        if (!inKinds.isEmpty()) {
            inMeta = layout(st, inKinds, textBytes, charSet);
            inBuffer.fill('\0', static_cast<int>(inMeta->getMessageLength(st)));
        }
        if (!outputs.isEmpty()) {
            // Text outputs would need their length beforehand; byte outputs take the longest.
            outMeta = layout(st, outputs, QVector<int>(outputs.size(), outputBytes), charSet);
            outBuffer.fill('\0', static_cast<int>(outMeta->getMessageLength(st)));
        }
    });
    if (inMeta) {
        const QVector<detail::MessageField> inFields = detail::readFields(inMeta, false);
        auto* buffer = reinterpret_cast<unsigned char*>(inBuffer.data());
        for (int i = 0; i < inFields.size(); ++i)
            detail::encodeField(inFields[i], params[i].value, texts[i], buffer, blobs);
    }
    if (outMeta) outFields = detail::readFields(outMeta, false);

    call([&](ThrowStatusWrapper* st) {
        attachment.att->execute(st, core->tra, static_cast<unsigned>(statement.size()), statement.constData(),
                                3, inMeta, inMeta ? inBuffer.data() : nullptr, outMeta,
                                outMeta ? outBuffer.data() : nullptr);
    });
    QVariantList row;
    for (const detail::MessageField& f : outFields)
        row.append(
            detail::decodeField(f, reinterpret_cast<const unsigned char*>(outBuffer.constData()), blobs));
    return row;
}

QVariantList executeNamedImmediate(Transaction& tx, const QString& namedSql, const QVariantMap& params,
                                   const QVector<ValueKind>& outputs, int outputBytes) {
    const NamedSql named = NamedSql::parse(namedSql);
    QVector<KindedValue> values;
    for (const QString& name : named.positions) {
        QVariant value;
        bool found = false;
        for (auto it = params.constBegin(); it != params.constEnd() && !found; ++it) {
            if (it.key().toUpper() != name) continue;
            value = it.value();
            found = true;
        }
        if (!found) detail::throwOwn(QStringLiteral("参数 :%1 没有赋值。").arg(name));
        ValueKind kind = ValueKind::Text;
        if (value.metaType() == QMetaType::fromType<Decimal>()) {
            kind = ValueKind::Number;
        } else if (value.metaType().id() == QMetaType::Int || value.metaType().id() == QMetaType::LongLong) {
            kind = ValueKind::Integer;
        }
        values.append(KindedValue{kind, value});
    }
    return executeImmediate(tx, named.text, values, outputs, outputBytes);
}

}  // namespace fb
