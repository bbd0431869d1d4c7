/*
 * Validates the texts of the goods input page and turns them into a stored record. CheckGoodsForm
 * runs the required-text checks, then the numeric checks, which also write formatted zeros back
 * into empty number fields. When adding, it then runs the uniqueness checks through the caller's
 * exists callback. RecordOf relies on that check having passed, because it silently maps
 * unparsable numbers to zero.
 */
#include "masterdata/rules/goods_input_rules.h"

#include "core/sys_options.h"

namespace {

// Pairs a form text that may be rewritten with its display format, so the four numeric inputs
// share one loop.
struct NumberInput {
    QString* text;
    const QString* format;
    GoodsInput input;
    const char* label;
};

}  // namespace

std::optional<Decimal> StoredNumber(const QString& text, const QString& displayFormat) {
    const QString t = text.trimmed();
    // Empty or all-space text counts as a default Decimal, not as an error.
    if (t.isEmpty()) return Decimal();
    const auto typed = Decimal::parse(t);
    if (!typed) return std::nullopt;
    // The typed value is formatted and parsed again, so the result equals what the display format
    // shows. If the formatted text does not parse, the result is nullopt as well.
    return Decimal::parse(typed->format(displayFormat));
}

int ClassIdOf(const QString& reference) {
    // Only the text before the first ')' is used. For example, " 7 )Tea" gives 7; text without
    // ')', or with a non-numeric prefix, gives 0.
    const int cut = reference.indexOf(QLatin1Char(')'));
    if (cut < 0) return 0;
    return reference.left(cut).trimmed().toInt();
}

std::optional<GoodsInputFailure> CheckGoodsForm(GoodsForm& form, bool adding, const SysOptions& options,
                                                const std::function<bool(const QString&, const QString&)>& exists) {
    // The first failing check returns at once. Empty-field failures leave selectText false.
    if (form.code.trimmed().isEmpty()) return GoodsInputFailure{QStringLiteral("商品编码不能为空。"), GoodsInput::Code};
    if (form.name.trimmed().isEmpty()) return GoodsInputFailure{QStringLiteral("商品名称不能为空。"), GoodsInput::Name};
    if (form.category.trimmed().isEmpty())
        return GoodsInputFailure{QStringLiteral("该商品所属类别不能为空。"), GoodsInput::Category};
    if (form.state.trimmed().isEmpty()) return GoodsInputFailure{QStringLiteral("使用状态不能为空。"), GoodsInput::State};

    const NumberInput numbers[] = {
        {&form.inPrice, &options.PriceSet, GoodsInput::InPrice, "成本单价"},
        {&form.outPrice, &options.PriceSet, GoodsInput::OutPrice, "送货单价"},
        {&form.low, &options.CountSet, GoodsInput::Low, "库存下限"},
        {&form.hi, &options.CountSet, GoodsInput::Hi, "库存上限"},
    };
    // The inputs are checked in the order cost, delivery price, lower limit, upper limit. Empty
    // fields earlier in the order are already rewritten when a later one fails.
    for (const NumberInput& n : numbers) {
        if (n.text->trimmed().isEmpty()) {
            *n.text = Decimal().format(*n.format);
        } else if (!StoredNumber(*n.text, *n.format)) {
            return GoodsInputFailure{QString::fromUtf8(n.label) + QStringLiteral("不是一个合法的数值，请重新输入。"),
                                     n.input, true};
        }
    }

    // When editing, none of the uniqueness checks run.
    if (!adding) return std::nullopt;
    if (exists(QStringLiteral("SpCode"), form.code.trimmed()))
        return GoodsInputFailure{
            QStringLiteral("注：商品编号具有唯一性，不能重复。系统已存在了相同的商品资料编码，请重新录入。"),
            GoodsInput::Code, true};
    if (options.SameSpName && exists(QStringLiteral("SpName"), form.name.trimmed()))
        return GoodsInputFailure{QStringLiteral("已存在相同商品名称， 不能录入。"), GoodsInput::Name, true};
    // A blank specification is never checked for duplicates, even with SameSpKg set.
    if (options.SameSpKg && !form.kg.trimmed().isEmpty() && exists(QStringLiteral("SpKg"), form.kg.trimmed()))
        return GoodsInputFailure{QStringLiteral("已存在相同商品规格， 不能录入。"), GoodsInput::Kg, true};
    return std::nullopt;
}

GoodsRecord RecordOf(const GoodsForm& form, const SysOptions& options) {
    GoodsRecord r;
    r.code = form.code.trimmed();
    r.sn = form.sn.trimmed();
    r.name = form.name.trimmed();
    r.kg = form.kg.trimmed();
    r.pinpai = form.pinpai.trimmed();
    r.color = form.color.trimmed();
    r.dw = form.dw.trimmed();
    r.note = form.remark.trimmed();
    r.imCode = form.imCode.trimmed();
    r.classId = ClassIdOf(form.category);
    // An unparsable text becomes zero here, hence the precondition.
    r.outPrice = StoredNumber(form.outPrice, options.PriceSet).value_or(Decimal());
    r.inPrice = StoredNumber(form.inPrice, options.PriceSet).value_or(Decimal());
    r.hi = StoredNumber(form.hi, options.CountSet).value_or(Decimal());
    r.low = StoredNumber(form.low, options.CountSet).value_or(Decimal());
    // Any state text other than the in-use text, including blank, stores inUse as false.
    r.inUse = form.state.trimmed() == QString::fromUtf8(kGoodsStateInUse);
    return r;
}
