#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/decimal.h"
#include "masterdata/rules/goods_record.h"

struct SysOptions;

// The texts of the goods input page, as typed.
struct GoodsForm {
    QString code;
    QString name;
    QString imCode;
    QString category;  // category reference text "ID)name"
    QString state;     // "启用" or "停用"
    QString dw;
    QString kg;
    QString pinpai;
    QString color;
    QString sn;
    QString inPrice;
    QString outPrice;
    QString low;
    QString hi;
    QString remark;
};

// The inputs a failed check points at.
enum class GoodsInput { Code, Name, Category, State, InPrice, OutPrice, Low, Hi, Kg };

struct GoodsInputFailure {
    QString text;
    GoodsInput input;
    bool selectText = false;  // the text of the input is selected (a duplicate)
};

inline constexpr char kGoodsStateInUse[] = "启用";
inline constexpr char kGoodsStateStopped[] = "停用";
inline constexpr char kGoodsStopQuestion[] =
    "是否真的要停用该商品资料？停用后将不能在业务单据中使用本商品资料，继续吗？";

// The checks of the goods input page, in their order: code, name, category, state; empty prices
// and limits become 0 in their display formats (written back into the form); then, when adding,
// the uniqueness of the code, of the name (option SameSpName) and of a non-empty specification
// (option SameSpKg). `exists(column, value)` answers whether a goods row holds the value. The
// stop question is the page's, after these checks.
std::optional<GoodsInputFailure> CheckGoodsForm(GoodsForm& form, bool adding, const SysOptions& options,
                                                const std::function<bool(const QString&, const QString&)>& exists);

// A typed price or limit as stored: parsed, written in the display format ("0.00" rounds 12.345
// to 12.35, halves away from zero) and read back; empty text is 0; nullopt for text that is no number.
std::optional<Decimal> StoredNumber(const QString& text, const QString& displayFormat);

// The class ID of a category reference text "12)饮料" (0 when there is none).
int ClassIdOf(const QString& reference);

// The record the page stores: trimmed texts, numbers as stored, SPSTATE from the state text.
// The form must have passed CheckGoodsForm.
GoodsRecord RecordOf(const GoodsForm& form, const SysOptions& options);
