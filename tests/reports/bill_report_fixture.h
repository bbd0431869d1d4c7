#pragma once

// A small account set for the bill and money reports (May 2024), every figure hand-checked in the
// reference files tests/reports/reference/*_2024-05.csv:
//
// Issue bills (CK), header money: bill total / discount / receivable / received
//   CK.20240430-00001 04-30 总仓 approved 李四 K001 华联超市   S001 100x3=300 (outside the range)
//   CK.20240501-00001 05-01 总仓 approved 李四 K001 华联超市   42.5 / 2.5 / 40 / 40
//       S001 可乐 10x3=30 cost 20; S002 雪碧 5x2.5=12.5 cost 7.5
//   CK.20240510-00001 05-10 分仓 approved 王五 K002 华联超市   22 / 0 / 22 / NULL received
//       S001 可乐 4x3=12 cost 8; S009 旧货 1x10=10 cost 6 (S009 is no longer in the goods master)
//   CK.20240515-00001 05-15 总仓 approved 李四 (no unit)      9 / 0 / 9 / 5
//       S003 矿泉水 6x1.5=9, no cost
//   CK.20240520-00001 05-20 总仓 unapproved 李四 K001 华联超市 7.5 / 0 / 7.5 / 0
//       S002 雪碧 3x2.5=7.5 cost 4.5
//   CK.20240531-00001 05-31 分仓 approved 王五 K003 王'记商行  5 / 0 / 5 / 0
//       S002 雪碧 2x2.5=5 cost 3; S001 可乐 1, no amount, cost 2
//   CK.20240601-00001 06-01 总仓 approved 李四 K001 华联超市   S001 50x3=150 (outside the range)
// Receipt bills (RK), header money: bill total / discount / payable / paid
//   RK.20240502-00001 05-02 总仓 approved 张三 K101 供应商甲   145 / 5 / 140 / 100
//       S001 可乐 50x2=100; S002 雪碧 30x1.5=45
//   RK.20240525-00001 05-25 分仓 approved 张三 K101 供应商甲   16 / 0 / 16 / NULL paid
//       S003 矿泉水 20x0.8=16
//   RK.20240528-00001 05-28 总仓 unapproved 赵六 K102 供应商乙 20 / 0 / 20 / 0
//       S001 可乐 10x2=20
// Warehouses, categories and goods are those of report_fixture::addMasters: S001 in category 1
// 饮料, S002 in 2 碳酸饮料 (under 饮料), S003 in 3 饮用水.
// Stored display names: ZLSPINFO SPCODE 商品代码 and SPNAME 品名; BUSBILL (issue pages, SXCH)
// SPCODE 货号 and CUSNAME 客户名称; BUSBILL (receipt pages, CKJH) CUSNAME 供应商.

#include <tuple>
#include <utility>
#include <vector>

#include "report_fixture.h"

namespace bill_report_fixture {

using report_fixture::dec;

inline QVariant decOrNull(const char* text) { return text ? dec(text) : QVariant(); }

struct Line {
    const char* code;
    const char* name;
    const char* qty;
    const char* price;
    const char* money;    // nullptr: NULL
    const char* inMoney;  // cost amount, nullptr: NULL (the cost price is inMoney / qty)
    const char* inPrice;
};

struct Bill {
    const char* code;
    const char* date;
    const char* warehouse;
    bool approved;
    const char* man;
    const char* unitCode;
    const char* unitName;
    const char* moneyType;
    const char* shType;
    const char* billMoney;
    const char* yhMoney;
    const char* ysMoney;
    const char* getedMoney;  // nullptr: NULL
    std::vector<Line> lines;
};

inline void addBill(fb::Transaction& tx, const Bill& b) {
    const QString code = QString::fromLatin1(b.code);
    Decimal qty;
    for (const Line& l : b.lines) qty = qty + *Decimal::parse(QString::fromLatin1(l.qty));
    const bool settled = b.getedMoney && QByteArray(b.getedMoney) == QByteArray(b.ysMoney);
    tx.execute(
        QStringLiteral(
            "INSERT INTO BUSBILL (BILLCODE, BILLTYPE, DDATE, CKNAME, ISSH, SHMAN, BILLMAN, CUSCODE, CUSNAME, "
            "MONEYTYPE, SHTYPE, BILLMONEY, BILLQTY, YHMONEY, YSMONEY, GETEDMONEY, ISOVER, ISPRINT, OPERMAN, "
            "INPUTDATE, DBILLCODE) VALUES (:c, :t, :d, :w, :sh, :shman, :man, :cc, :cn, :mt, :st, :bm, :bq, "
            ":yh, "
            ":ys, :ge, :over, FALSE, '管理员', :input, :db)"),
        {{QStringLiteral("c"), code},
         {QStringLiteral("t"), code.left(2)},
         {QStringLiteral("d"), QDate::fromString(QString::fromLatin1(b.date), Qt::ISODate)},
         {QStringLiteral("w"), QString::fromUtf8(b.warehouse)},
         {QStringLiteral("sh"), b.approved},
         {QStringLiteral("shman"), b.approved ? QStringLiteral("管理员") : QString()},
         {QStringLiteral("man"), QString::fromUtf8(b.man)},
         {QStringLiteral("cc"), QString::fromUtf8(b.unitCode)},
         {QStringLiteral("cn"), QString::fromUtf8(b.unitName)},
         {QStringLiteral("mt"), QString::fromUtf8(b.moneyType)},
         {QStringLiteral("st"), QString::fromUtf8(b.shType)},
         {QStringLiteral("bm"), dec(b.billMoney)},
         {QStringLiteral("bq"), QVariant::fromValue(qty)},
         {QStringLiteral("yh"), dec(b.yhMoney)},
         {QStringLiteral("ys"), dec(b.ysMoney)},
         {QStringLiteral("ge"), decOrNull(b.getedMoney)},
         {QStringLiteral("over"), settled},
         {QStringLiteral("input"), QString::fromLatin1(b.date) + QStringLiteral(" 09:00:00")},
         {QStringLiteral("db"), QStringLiteral("D-") + code.right(5)}});
    int sh = 0;
    for (const Line& l : b.lines) {
        const QString goods = QString::fromLatin1(l.code);
        const DataSet master = tx.query(
            QStringLiteral("SELECT SPKG, SPDW, SPCOLOR, SPPINPAI, SPSN FROM ZLSPINFO WHERE SPCODE=:c"),
            {{QStringLiteral("c"), goods}});
        // A goods item no longer in the master keeps what the line says of it.
        const auto attribute = [&master](int column, const char* kept) {
            return master.isEmpty() ? (kept ? QVariant(QString::fromUtf8(kept)) : QVariant())
                                    : master.value(0, column);
        };
        tx.execute(
            QStringLiteral(
                "INSERT INTO BUSBILL_2 (BILLCODE, SH, SPCODE, SPNAME, SPKG, SPDW, SPCOLOR, SPPINPAI, SPSN, "
                "SPPRICE, SPQTY, JK, JKPRICE, SPMONEY, SPINPRICE, SPINMONEY, SPNOTE) VALUES (:c, :sh, :sp, "
                ":n, "
                ":kg, :dw, :color, :pp, :sn, :price, :q, 1, :price, :m, :inp, :inm, :note)"),
            {{QStringLiteral("c"), code},
             {QStringLiteral("sh"), ++sh},
             {QStringLiteral("sp"), goods},
             {QStringLiteral("n"), QString::fromUtf8(l.name)},
             {QStringLiteral("kg"), attribute(0, "1件")},
             {QStringLiteral("dw"), attribute(1, "件")},
             {QStringLiteral("color"), attribute(2, nullptr)},
             {QStringLiteral("pp"), attribute(3, nullptr)},
             {QStringLiteral("sn"), attribute(4, nullptr)},
             {QStringLiteral("price"), dec(l.price)},
             {QStringLiteral("q"), dec(l.qty)},
             {QStringLiteral("m"), decOrNull(l.money)},
             {QStringLiteral("inp"), decOrNull(l.inPrice)},
             {QStringLiteral("inm"), decOrNull(l.inMoney)},
             {QStringLiteral("note"), QStringLiteral("备注%1").arg(sh)}});
    }
}

inline void fill(fb::Transaction& tx) {
    report_fixture::addMasters(tx);
    for (const auto& u :
         {std::pair{"K001", "华联超市"}, std::pair{"K002", "华联超市"}, std::pair{"K003", "王'记商行"},
          std::pair{"K101", "供应商甲"}, std::pair{"K102", "供应商乙"}})
        tx.execute(QStringLiteral("INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, CUSSTATE) VALUES (:c, :n, TRUE)"),
                   {{QStringLiteral("c"), QString::fromLatin1(u.first)},
                    {QStringLiteral("n"), QString::fromUtf8(u.second)}});
    for (const auto& n :
         {std::tuple{"ZLSPINFO", "SPCODE", "", "商品代码"}, std::tuple{"ZLSPINFO", "SPNAME", "", "品名"},
          std::tuple{"BUSBILL", "SPCODE", "SXCH", "货号"},
          std::tuple{"BUSBILL", "CUSNAME", "SXCH", "客户名称"},
          std::tuple{"BUSBILL", "CUSNAME", "CKJH", "供应商"}})
        tx.execute(
            QStringLiteral("INSERT INTO SYSFIELDINFO (FTABLENAME, FFIELDNAME, FLAG, SHOWNAME) VALUES (:t, "
                           ":f, :flag, :name)"),
            {{QStringLiteral("t"), QString::fromLatin1(std::get<0>(n))},
             {QStringLiteral("f"), QString::fromLatin1(std::get<1>(n))},
             {QStringLiteral("flag"), QString::fromLatin1(std::get<2>(n))},
             {QStringLiteral("name"), QString::fromUtf8(std::get<3>(n))}});

    const Bill bills[] = {
        {"CK.20240430-00001",
         "2024-04-30",
         "总仓",
         true,
         "李四",
         "K001",
         "华联超市",
         "现金",
         "销售出库",
         "300",
         "0",
         "300",
         "300",
         {{"S001", "可乐", "100", "3", "300", "200", "2"}}},
        {"CK.20240501-00001",
         "2024-05-01",
         "总仓",
         true,
         "李四",
         "K001",
         "华联超市",
         "现金",
         "销售出库",
         "42.5",
         "2.5",
         "40",
         "40",
         {{"S001", "可乐", "10", "3", "30", "20", "2"}, {"S002", "雪碧", "5", "2.5", "12.5", "7.5", "1.5"}}},
        {"CK.20240510-00001",
         "2024-05-10",
         "分仓",
         true,
         "王五",
         "K002",
         "华联超市",
         "转账",
         "批发出库",
         "22",
         "0",
         "22",
         nullptr,
         {{"S001", "可乐", "4", "3", "12", "8", "2"}, {"S009", "旧货", "1", "10", "10", "6", "6"}}},
        {"CK.20240515-00001",
         "2024-05-15",
         "总仓",
         true,
         "李四",
         "",
         "",
         "现金",
         "销售出库",
         "9",
         "0",
         "9",
         "5",
         {{"S003", "矿泉水", "6", "1.5", "9", nullptr, nullptr}}},
        {"CK.20240520-00001",
         "2024-05-20",
         "总仓",
         false,
         "李四",
         "K001",
         "华联超市",
         "现金",
         "销售出库",
         "7.5",
         "0",
         "7.5",
         "0",
         {{"S002", "雪碧", "3", "2.5", "7.5", "4.5", "1.5"}}},
        {"CK.20240531-00001",
         "2024-05-31",
         "分仓",
         true,
         "王五",
         "K003",
         "王'记商行",
         "现金",
         "批发出库",
         "5",
         "0",
         "5",
         "0",
         {{"S002", "雪碧", "2", "2.5", "5", "3", "1.5"}, {"S001", "可乐", "1", "0", nullptr, "2", "2"}}},
        {"CK.20240601-00001",
         "2024-06-01",
         "总仓",
         true,
         "李四",
         "K001",
         "华联超市",
         "现金",
         "销售出库",
         "150",
         "0",
         "150",
         "150",
         {{"S001", "可乐", "50", "3", "150", "100", "2"}}},
        {"RK.20240502-00001",
         "2024-05-02",
         "总仓",
         true,
         "张三",
         "K101",
         "供应商甲",
         "转账",
         "采购入库",
         "145",
         "5",
         "140",
         "100",
         {{"S001", "可乐", "50", "2", "100", nullptr, nullptr},
          {"S002", "雪碧", "30", "1.5", "45", nullptr, nullptr}}},
        {"RK.20240525-00001",
         "2024-05-25",
         "分仓",
         true,
         "张三",
         "K101",
         "供应商甲",
         "转账",
         "采购入库",
         "16",
         "0",
         "16",
         nullptr,
         {{"S003", "矿泉水", "20", "0.8", "16", nullptr, nullptr}}},
        {"RK.20240528-00001",
         "2024-05-28",
         "总仓",
         false,
         "赵六",
         "K102",
         "供应商乙",
         "现金",
         "采购入库",
         "20",
         "0",
         "20",
         "0",
         {{"S001", "可乐", "10", "2", "20", nullptr, nullptr}}},
    };
    for (const Bill& b : bills) addBill(tx, b);
}

}  // namespace bill_report_fixture

// The fixture above opened through the data module, with ximo-report at hand (ReportFixture).
class BillReportFixture : public ReportFixture {
protected:
    void fillAccountSet(fb::Transaction& tx) override { bill_report_fixture::fill(tx); }
};
