#pragma once

// The report fixture plus what the issue statistics need: the header amounts of its two issue
// bills and four more issue bills.
//
//   bill               date        warehouse approved handler unit       goods                 qty money
//   bill: money yh ys geted qty  payment/issue type CK.20240315-00001  2024-03-15  总仓      yes      李四
//   K002 客户乙 S001 可乐(新) 4 @3   12      12 0 12 12  4  现金/送货
//                                                                         S002 雪碧 NULL qty  0
//   CK.20240315-00002  2024-03-15  总仓      yes      王五    K003 丙商店 S001 可乐 1 @3       3       3 0  3
//   3  1  现金/自提 CK.20240315-00003  2024-03-15  总仓      no       (none)  K002 客户乙 S002 雪碧 5 @2 10
//   10 1  9  0  5  转账/送货 CK.20240331-00001  2024-03-31  分仓      yes      李四    K002 客户乙 S001
//   可乐(新) 2 @3   6       6 1  5  0  2  转账/送货 CK.20240410-00001  2024-04-10  分仓      yes      李四
//   K002 客户乙 S003 矿泉水 10 @1    10     10 0 10 10 10  现金/送货 CK.20221231-00001  2022-12-31  总仓 yes
//   李四    K002 客户乙 S002 雪碧 2 @2       4       4 0  4  4  2  现金/送货
//
// S001 was renamed from 可乐 to 可乐(新); S001 is in category 1 (饮料), S002 in its sub-category 2
// (碳酸饮料), S003 in 3 (饮用水). The receipt bills of the report fixture never count here.

#include "report_fixture.h"

namespace issue_fixture {

inline void setHeader(fb::Transaction& tx, const char* code, const char* money, const char* yh,
                      const char* ys, const char* geted, const char* qty, const char* moneyType,
                      const char* shType) {
    using report_fixture::dec;
    tx.execute(QStringLiteral("UPDATE BUSBILL SET BILLMONEY=:m, YHMONEY=:yh, YSMONEY=:ys, GETEDMONEY=:g, "
                              "BILLQTY=:q, MONEYTYPE=:mt, SHTYPE=:st WHERE BILLCODE=:c"),
               {{QStringLiteral("m"), dec(money)},
                {QStringLiteral("yh"), dec(yh)},
                {QStringLiteral("ys"), dec(ys)},
                {QStringLiteral("g"), dec(geted)},
                {QStringLiteral("q"), dec(qty)},
                {QStringLiteral("mt"), QString::fromUtf8(moneyType)},
                {QStringLiteral("st"), QString::fromUtf8(shType)},
                {QStringLiteral("c"), QString::fromLatin1(code)}});
}

inline void fill(fb::Transaction& tx) {
    using report_fixture::addBill;
    addBill(tx, "CK.20240315-00002", "2024-03-15", "总仓", true, "王五", "K003", "丙商店",
            "2024-03-15 12:00:00", {{"S001", "可乐", "1", "3", "3"}});
    addBill(tx, "CK.20240315-00003", "2024-03-15", "总仓", false, "", "K002", "客户乙", "2024-03-15 13:00:00",
            {{"S002", "雪碧", "5", "2", "10"}});
    addBill(tx, "CK.20240410-00001", "2024-04-10", "分仓", true, "李四", "K002", "客户乙",
            "2024-04-10 09:00:00", {{"S003", "矿泉水", "10", "1", "10"}});
    addBill(tx, "CK.20221231-00001", "2022-12-31", "总仓", true, "李四", "K002", "客户乙",
            "2022-12-31 09:00:00", {{"S002", "雪碧", "2", "2", "4"}});
    setHeader(tx, "CK.20240315-00001", "12", "0", "12", "12", "4", "现金", "送货");
    setHeader(tx, "CK.20240315-00002", "3", "0", "3", "3", "1", "现金", "自提");
    setHeader(tx, "CK.20240315-00003", "10", "1", "9", "0", "5", "转账", "送货");
    setHeader(tx, "CK.20240331-00001", "6", "1", "5", "0", "2", "转账", "送货");
    setHeader(tx, "CK.20240410-00001", "10", "0", "10", "10", "10", "现金", "送货");
    setHeader(tx, "CK.20221231-00001", "4", "0", "4", "4", "2", "现金", "送货");
}

}  // namespace issue_fixture

class IssueFixture : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        dm_->inTransaction([](fb::Transaction& tx) { issue_fixture::fill(tx); });
    }
};
