/*
 * Fills an empty account set with generated master data and bills through the program's fb layer,
 * seeded by one random generator so that a seed gives the same data again. run() writes the tables
 * in a fixed order, and each later step reads the member lists earlier steps filled: class ids,
 * warehouse, employee and unit names, goods, and the per-warehouse goods lists. writeBills also
 * keeps an in-memory stock map that posts approved bills the way the program does, and writeStock
 * then writes that map as the stock table. Rows go out as parameter arrays of up to 5000, and
 * every step commits its own transaction, except bills, which commit every 25000.
 */
#include "account_set_filler.h"

#include <QSet>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "core/pinyin_code.h"
#include "data/fb/connection.h"
#include "data/fb/statement.h"
#include "data/fb/transaction.h"

namespace {

// Written as OPERMAN on every row and as SHMAN on approved bills.
const QString kOperator = QStringLiteral("admin");
// Rows sent per parameter array; bills committed per transaction.
constexpr int kArrayRows = 5000;
// With 60000 bills, for example, writeBills commits after bills 24999 and 49999 and again at the
// end: three transactions.
constexpr int kBillsPerTransaction = 25000;

QVariant dec(Decimal d) { return QVariant::fromValue(d); }

// Runs the rows as one parameter array and checks the affected-row count, as the program does.
void runArray(fb::Statement& st, const QVector<QVariantMap>& rows) {
    // An empty array is skipped, so the closing call after an exact multiple of kArrayRows, or a
    // step with no rows, sends nothing.
    if (rows.isEmpty()) return;
    const qint64 n = st.executeBatch(rows);
    // On a mismatch the error names both counts and the first 60 characters of the SQL.
    if (n != rows.size()) {
        throw std::runtime_error(QStringLiteral("%1 rows sent, %2 written: %3")
                                     .arg(rows.size())
                                     .arg(n)
                                     .arg(st.sql().left(60))
                                     .toStdString());
    }
}

// One insert per call, since a child class needs the ID its parent got back through RETURNING;
// parent 0 marks a top-level class.
int insertClass(fb::Transaction& tx, const QString& table, int parent, const QString& name) {
    fb::Statement st(tx, QStringLiteral("INSERT INTO %1 (ParentID, CLASSNAME) VALUES (:p, :n) RETURNING ID").arg(table));
    st.bind(QStringLiteral("p"), parent);
    st.bind(QStringLiteral("n"), name);
    st.execute();
    return st.value(0).toInt();
}

}  // namespace

AccountSetFiller::AccountSetFiller(fb::Connection& connection, const DataScale& scale, quint64 seed, Progress& progress)
    : con_(connection), scale_(scale), rng_(seed), names_(rng_), progress_(progress) {}

// The order is required: goods need the goods class ids and the warehouse count, bills need units,
// employees, warehouses and the per-warehouse goods lists, and writeStock reads the stock map that
// writeBills builds.
void AccountSetFiller::run() {
    writeCategories();
    writeTypeEntries();
    writeWarehouses();
    writeEmployees();
    writeUnits();
    writeGoods();
    writeBills();
    writeStock();
}

// secondsOfDay 32400 gives the time part 09:00:00; QTime::addSecs wraps past midnight without
// moving the date, and the callers here stay below 86400.
QString AccountSetFiller::stamp(const QDate& day, int secondsOfDay) const {
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           QTime(0, 0).addSecs(secondsOfDay).toString(QStringLiteral("hh:mm:ss"));
}

Decimal AccountSetFiller::randomMoney(int minYuan, int maxYuan) {
    // Cents, on a roughly logarithmic scale so cheap goods are more frequent.
    const double lo = std::log(minYuan), hi = std::log(maxYuan);
    // The logarithm of a log-uniform draw is uniform, so with 1 and 800 yuan a value below 28 yuan
    // is as likely as one above; minYuan must be positive.
    const double yuan = std::exp(std::uniform_real_distribution<double>(lo, hi)(rng_));
    // A draw of 9.97 yuan becomes 997 cents, and times 100 the raw value 99700, the
    // ten-thousandths in which 10000 in the discount table below means 1.
    return Decimal::fromRaw(static_cast<int64_t>(std::llround(yuan * 100)) * 100);
}

// goodsClassIds_ and classProducts_ are appended together, so index i of one belongs with index i
// of the other, which is how writeGoods picks a product for a class.
void AccountSetFiller::writeCategories() {
    fb::Transaction tx(con_);
    for (const NameFactory::Category& c : NameFactory::goodsCategories()) {
        const int top = insertClass(tx, QStringLiteral("ZLSPCLASS"), 0, c.name);
        for (int i = 0; i < c.children.size(); ++i) {
            goodsClassIds_.append(insertClass(tx, QStringLiteral("ZLSPCLASS"), top, c.children.at(i)));
            classProducts_.append(c.childProducts.at(i));
        }
    }
    const int customers = insertClass(tx, QStringLiteral("ZLCUSTOMCLASS"), 0, QStringLiteral("客户"));
    // Units are spread over the two child classes of the first class and over the top-level third
    // one, never over the parent itself.
    unitClassIds_ << insertClass(tx, QStringLiteral("ZLCUSTOMCLASS"), customers, QStringLiteral("批发客户"))
                  << insertClass(tx, QStringLiteral("ZLCUSTOMCLASS"), customers, QStringLiteral("零售客户"))
                  << insertClass(tx, QStringLiteral("ZLCUSTOMCLASS"), 0, QStringLiteral("供应商"));
    // One top-level employee class per department name.
    for (const QString& d : NameFactory::departments())
        employeeClassIds_ << insertClass(tx, QStringLiteral("ZLEMPLOYEECLASS"), 0, d);
    tx.commit();
}

void AccountSetFiller::writeTypeEntries() {
    fb::Transaction tx(con_);
    fb::Statement st(tx, QStringLiteral("INSERT INTO ZLTYPE (TYPENAME, TYPE) VALUES (:n, :t)"));
    QVector<QVariantMap> rows;
    // Brands are stored with TYPE 2 and colours with TYPE 1, in one array.
    for (const QString& b : NameFactory::brands()) rows.append({{"n", b}, {"t", 2}});
    for (const QString& c : NameFactory::colours()) rows.append({{"n", c}, {"t", 1}});
    runArray(st, rows);
    tx.commit();
}

void AccountSetFiller::writeWarehouses() {
    const QStringList& all = NameFactory::warehouseNames();
    fb::Transaction tx(con_);
    fb::Statement st(tx, QStringLiteral("INSERT INTO ZLCKINFO (CKNAME, ADDR, CKMAN, CKPHONE, CKSTATE, CKNOTE, OPERMAN, "
                                        "INPUTDATE, LASTDATE) VALUES (:name, :addr, :man, :phone, TRUE, '', :op, :d, :d)"));
    QVector<QVariantMap> rows;
    // Dated 30 days before the first day of the covered years, so every warehouse exists before
    // its first bill.
    const QString created = stamp(lastDay_.addYears(-scale_.years).addDays(-30), 9 * 3600);
    for (int i = 0; i < scale_.warehouses; ++i) {
        // Past the end of the name list, a warehouse gets a numbered name using i + 1.
        const QString name = i < all.size() ? all.at(i) : QStringLiteral("仓库%1").arg(i + 1);
        // The index in warehouses_ is the warehouse number that bills and stock keys use.
        warehouses_ << name;
        rows.append({{"name", name}, {"addr", names_.address()}, {"man", names_.personName()},
                     {"phone", names_.mobile()}, {"op", kOperator}, {"d", created}});
    }
    runArray(st, rows);
    tx.commit();
    counts_.warehouses = warehouses_.size();
}

void AccountSetFiller::writeEmployees() {
    fb::Transaction tx(con_);
    fb::Statement st(tx, QStringLiteral("INSERT INTO ZLEMPLOYEE (EMPCODE, EMPNAME, EMPSEX, EMPPHONE, EMPADDR, EMPINDATE, "
                                        "EMPSTATE, CLASSID, IMCODE, EMPNOTE, OPERMAN, INPUTDATE, LASTDATE) VALUES (:code, "
                                        ":name, :sex, :phone, :addr, :indate, TRUE, :cls, :im, '', :op, :d, :d)"));
    QVector<QVariantMap> rows;
    const QDate start = lastDay_.addYears(-scale_.years);
    for (int i = 0; i < scale_.employees; ++i) {
        QString name = names_.personName();
        while (employees_.contains(name)) name = names_.personName();
        employees_ << name;
        // Hired between 0 and 1999 days before the first bill day.
        const QDate in = start.addDays(-names_.pick(2000));
        // arg(i + 1, 5, 10, '0') pads to five digits: i = 0 gives E00001.
        rows.append({{"code", QStringLiteral("E%1").arg(i + 1, 5, 10, QLatin1Char('0'))},
                     {"name", name},
                     {"sex", names_.pick(2) ? QStringLiteral("男") : QStringLiteral("女")},
                     {"phone", names_.mobile()},
                     {"addr", names_.address()},
                     {"indate", in},
                     {"cls", names_.any(employeeClassIds_)},
                     {"im", PinyinCode(name)},
                     {"op", kOperator},
                     {"d", stamp(in, 10 * 3600)}});
    }
    runArray(st, rows);
    tx.commit();
    counts_.employees = employees_.size();
}

void AccountSetFiller::writeUnits() {
    progress_.begin(QStringLiteral("往来单位"), scale_.units);
    fb::Transaction tx(con_);
    fb::Statement st(tx, QStringLiteral(
        "INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, CUSMAN, CUSPHONE, CUSFAX, CUSEMAIL, CUSURL, CUSADDR, CUSBANK, CUSACCNO, "
        "CUSTAXNO, YSMONEY, YFMONEY, CUSSTATE, CLASSID, IMCODE, CUSNOTE, OPERMAN, INPUTDATE, LASTDATE) VALUES (:code, "
        ":name, :man, :phone, :fax, :mail, '', :addr, :bank, :acc, :tax, 0, 0, :state, :cls, :im, '', :op, :d, :d)"));
    static const QStringList banks = QString::fromUtf8("中国工商银行 中国建设银行 中国农业银行 中国银行 招商银行 交通银行")
                                         .split(QLatin1Char(' '));
    QVector<QVariantMap> rows;
    QSet<QString> used;
    const QDate start = lastDay_.addYears(-scale_.years);
    for (int i = 0; i < scale_.units; ++i) {
        QString name = names_.companyName();
        // Up to 20 redraws; a name still taken then gets i + 1 appended, so unit 42 (i = 41) may
        // be named with a trailing 42.
        for (int t = 0; used.contains(name) && t < 20; ++t) name = names_.companyName();
        if (used.contains(name)) name += QString::number(i + 1);
        used.insert(name);
        // Unit keeps the fields that bill heads copy from their customer.
        Unit u{QStringLiteral("K%1").arg(i + 1, 5, 10, QLatin1Char('0')), name, names_.personName(), names_.mobile(),
               names_.address()};
        units_.append(u);
        rows.append({{"code", u.code},
                     {"name", u.name},
                     {"man", u.man},
                     {"phone", u.phone},
                     {"fax", names_.phone()},
                     {"mail", QStringLiteral("k%1@example.cn").arg(i + 1)},
                     {"addr", u.addr},
                     {"bank", names_.any(banks)},
                     {"acc", QStringLiteral("6222%1").arg(100000000000LL + i * 7919LL)},
                     {"tax", QStringLiteral("91%1").arg(4400000000000000LL + i * 104729LL)},
                     {"state", names_.pick(50) != 0},
                     {"cls", names_.any(unitClassIds_)},
                     {"im", PinyinCode(name)},
                     {"op", kOperator},
                     {"d", stamp(start.addDays(-names_.pick(365)), 9 * 3600 + names_.pick(30000))}});
        // Arrays of 5000 are sent as they fill, all in the one transaction, and progress moves per
        // array.
        if (rows.size() == kArrayRows) {
            runArray(st, rows);
            progress_.advance(rows.size());
            rows.clear();
        }
    }
    runArray(st, rows);
    progress_.advance(rows.size());
    tx.commit();
    progress_.end();
    counts_.units = units_.size();
}

void AccountSetFiller::writeGoods() {
    progress_.begin(QStringLiteral("商品资料"), scale_.goods);
    fb::Transaction tx(con_);
    fb::Statement st(tx, QStringLiteral(
        "INSERT INTO ZLSPINFO (SPCODE, SPNAME, SPPINPAI, SPCOLOR, SPKG, SPSN, SPDW, CLASSID, SPINPRICE, SPOUTPRICE, SPLOW, "
        "SPHI, SPSTATE, IMCODE, SPNOTE, OPERMAN, INPUTDATE, LASTDATE) VALUES (:code, :name, :brand, :colour, :spec, :sn, "
        ":unit, :cls, :inp, :outp, :low, :hi, :state, :im, :note, :op, :d, :d)"));
    QVector<QVariantMap> rows;
    // One list of goods indices per warehouse; pickGoods draws from it for bills.
    goodsOfWarehouse_.resize(scale_.warehouses);
    const QDate start = lastDay_.addYears(-scale_.years);
    // A random multiple of 1000000 plus the goods index gives ean13 distinct inputs for up to a
    // million goods.
    const qint64 barcodeBase = static_cast<qint64>(names_.pick(1000)) * 1000000;
    for (int i = 0; i < scale_.goods; ++i) {
        // leaf indexes both goodsClassIds_ and classProducts_.
        const int leaf = names_.pick(goodsClassIds_.size());
        Goods g;
        g.code = QStringLiteral("S%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        g.brand = names_.any(NameFactory::brands());
        g.spec = names_.spec();
        g.name = names_.goodsName(g.brand, names_.any(classProducts_.at(leaf)), g.spec);
        g.colour = names_.any(NameFactory::colours());
        g.unit = names_.any(NameFactory::units());
        g.barcode = NameFactory::ean13(barcodeBase + i);
        g.inPrice = randomMoney(1, 800);
        const int markup = 115 + names_.pick(46);  // sale price 15 % to 60 % above cost
        // Cost 9.99 with markup 137 gives 13.6863, rounded half-even to 13.69.
        g.outPrice = (g.inPrice * Decimal::fromInt(markup) / Decimal::fromInt(100)).rounded(2, Decimal::Rounding::HalfEven);
        // A quarter of goods get a low limit of 5, 10, 15 or 20 and a fifth a high limit of 500 to
        // 1400; the rest keep 0.
        const int low = names_.pick(4) == 0 ? 5 * (1 + names_.pick(4)) : 0;
        const int hi = names_.pick(5) == 0 ? 500 + 100 * names_.pick(10) : 0;
        rows.append({{"code", g.code},
                     {"name", g.name},
                     {"brand", g.brand},
                     {"colour", g.colour},
                     {"spec", g.spec},
                     {"sn", g.barcode},
                     {"unit", g.unit},
                     {"cls", goodsClassIds_.at(leaf)},
                     {"inp", dec(g.inPrice)},
                     {"outp", dec(g.outPrice)},
                     {"low", dec(Decimal::fromInt(low))},
                     {"hi", dec(Decimal::fromInt(hi))},
                     {"state", names_.pick(40) != 0},
                     {"im", PinyinCode(g.name)},
                     {"note", QString()},
                     {"op", kOperator},
                     {"d", stamp(start.addDays(-names_.pick(200)), 9 * 3600 + names_.pick(30000))}});
        goods_.append(g);
        // Each item is kept in one warehouse, some in a second one too.
        const int home = i % scale_.warehouses;
        // Each list holds goods indices in ascending order, which pickGoods favours from the
        // front.
        goodsOfWarehouse_[home].append(i);
        if (scale_.warehouses > 1 && names_.pick(10) < 4) {
            // Adding 1 plus 0 to w - 2 before the modulo never lands on home: with 3 warehouses
            // and home 2, other is 0 or 1.
            const int other = (home + 1 + names_.pick(scale_.warehouses - 1)) % scale_.warehouses;
            goodsOfWarehouse_[other].append(i);
        }
        if (rows.size() == kArrayRows) {
            runArray(st, rows);
            progress_.advance(rows.size());
            rows.clear();
        }
    }
    runArray(st, rows);
    progress_.advance(rows.size());
    tx.commit();
    progress_.end();
    counts_.goods = goods_.size();
}

int AccountSetFiller::pickGoods(int warehouse) {
    const QVector<int>& list = goodsOfWarehouse_.at(warehouse);
    const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    // u to the power 1.6 leans toward small indices: u = 0.5 gives 0.33, index 33 of 100; min
    // keeps the index inside the list.
    const int idx = std::min(static_cast<int>(list.size()) - 1, static_cast<int>(std::pow(u, 1.6) * list.size()));
    return list.at(idx);
}

void AccountSetFiller::writeBills() {
    static const QStringList payKinds = QString::fromUtf8("现金 银行转账 微信 支付宝 月结").split(QLatin1Char(' '));
    // Listing the first kind three times makes it 3 draws in 5.
    static const QStringList issueKinds = QString::fromUtf8("销售出库 销售出库 销售出库 领用出库 退货出库").split(QLatin1Char(' '));
    static const QStringList receiptKinds = QString::fromUtf8("采购入库 采购入库 采购入库 退货入库 其他入库").split(QLatin1Char(' '));
    // Raw ten-thousandths: four chances in seven of full price, else 0.95, 0.90 or 0.88.
    static const int discounts[] = {10000, 10000, 10000, 10000, 9500, 9000, 8800};

    const QString headSql = QStringLiteral(
        "INSERT INTO BUSBILL (BILLCODE, DDATE, BILLMAN, CUSCODE, CUSNAME, CUSADDR, CUSPHONE, CUSMAN, DBILLCODE, BILLMONEY, "
        "BILLQTY, YHMONEY, YSMONEY, GETEDMONEY, WLMONEY, BILLNOTE, ISSH, SHMAN, ISOVER, ISPRINT, OPERMAN, INPUTDATE, "
        "LASTDATE, FPCODE, MONEYTYPE, SHTYPE, BILLTYPE, MYBILLCODE, CKNAME) VALUES (:code, :ddate, :man, :cus, :cusname, "
        ":addr, :phone, :cusman, :dbill, :money, :qty, :yh, :ys, :geted, 0, :note, :sh, :shman, :over, :printed, :op, "
        ":d, :d, :fp, :mtype, :shtype, :btype, :mybill, :ck)");
    const QString lineSql = QStringLiteral(
        "INSERT INTO BUSBILL_2 (BILLCODE, SH, SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, SPPRICE, SPQTY, JK, "
        "JKPRICE, SPMONEY, SPINPRICE, SPINMONEY, SPNOTE) VALUES (:code, :sh, :sp, :name, :spec, :unit, :sn, :brand, "
        ":colour, :price, :qty, :jk, :jkprice, :money, :inprice, :inmoney, '')");

    progress_.begin(QStringLiteral("出入库单据"), scale_.bills);
    const QDate first = lastDay_.addYears(-scale_.years).addDays(1);
    const qint64 days = first.daysTo(lastDay_) + 1;
    // Cleared whenever the day changes, so RK and CK numbers each restart at 1 per day.
    QMap<QString, int> dailyNumber;  // "CK.20250506" -> last number used
    QDate numberDay;

    std::unique_ptr<fb::Transaction> tx;
    std::unique_ptr<fb::Statement> heads, lines;
    QVector<QVariantMap> headRows, lineRows;
    // Heads and lines of the pending bills go out in the same transaction.
    auto flush = [&] {
        runArray(*heads, headRows);
        runArray(*lines, lineRows);
        progress_.advance(headRows.size());
        headRows.clear();
        lineRows.clear();
    };

    for (int b = 0; b < scale_.bills; ++b) {
        // The statements are destroyed before their transaction commits, and new ones are prepared
        // in the next transaction.
        if (b % kBillsPerTransaction == 0) {
            if (tx) {
                flush();
                heads.reset();
                lines.reset();
                tx->commit();
            }
            tx = std::make_unique<fb::Transaction>(con_);
            heads = std::make_unique<fb::Statement>(*tx, headSql);
            lines = std::make_unique<fb::Statement>(*tx, lineSql);
        }
        // Bills are spread evenly over the days: 1000 bills over 365 days put bill 500 on day
        // offset 182.
        const QDate day = first.addDays(static_cast<qint64>(b) * days / scale_.bills);
        if (day != numberDay) {
            dailyNumber.clear();
            numberDay = day;
        }
        // Receipts first in the first weeks, so the shelves fill before goods leave them.
        const bool receipt = b < scale_.bills / 50 || names_.pick(100) < 27;
        const QString header = receipt ? QStringLiteral("RK.") : QStringLiteral("CK.");
        const QString prefix = header + day.toString(QStringLiteral("yyyyMMdd"));
        const int number = ++dailyNumber[prefix];
        // The third issue bill of a day gets the suffix -00003.
        const QString code = prefix + QStringLiteral("-%1").arg(number, 5, 10, QLatin1Char('0'));
        const int wh = names_.pick(scale_.warehouses);
        const Unit& unit = names_.any(units_);
        const bool approved = names_.pick(100) < scale_.approvedPercent;
        const int lineCount = 1 + names_.pick(scale_.maxLines);

        Decimal billMoney, billQty;
        QSet<int> onBill;
        for (int sh = 1; sh <= lineCount; ++sh) {
            int g = pickGoods(wh);
            // A repeated item is redrawn up to 10 times; if it still repeats, the bill ends with
            // fewer lines than lineCount. The first line never repeats, so every bill has at least
            // one line.
            for (int t = 0; onBill.contains(g) && t < 10; ++t) g = pickGoods(wh);
            if (onBill.contains(g)) break;
            onBill.insert(g);
            const Goods& goods = goods_.at(g);
            // operator[] creates the cell even for unapproved bills; writeStock keeps only cells
            // marked posted.
            StockCell& cell = stock_[stockKey(wh, g)];
            Decimal qty, price, jk = Decimal::fromInt(1), jkPrice, inPrice;
            if (receipt) {
                qty = Decimal::fromInt(5 + names_.pick(56));
                // Buying price is the cost times 0.95 to 1.05 in steps of 0.01: 20.00 times 1.02
                // gives 20.40.
                price = (goods.inPrice * Decimal::fromRaw(9500 + 100 * names_.pick(11))).rounded(2, Decimal::Rounding::HalfEven);
                jkPrice = price;
                inPrice = goods.inPrice;
            } else {
                const int64_t have = std::max<int64_t>(0, cell.qty.raw() / Decimal::kScale);
                // Quantity is at most half the posted stock, and from 1 to 30: with 10 in stock it
                // is 1 to 5, with 0 or 1 it is still 1, so a posted issue can take a cell below
                // zero.
                qty = Decimal::fromInt(1 + names_.pick(static_cast<int>(std::clamp<int64_t>(have / 2, 1, 30))));
                price = goods.outPrice;
                jk = Decimal::fromRaw(discounts[names_.pick(7)]);
                jkPrice = (price * jk).rounded(2, Decimal::Rounding::HalfEven);
                // The moving average cost of the cell once a receipt is posted, else the goods'
                // list cost.
                inPrice = cell.hasPrice ? cell.price : goods.inPrice;
            }
            const Decimal money = qty * jkPrice;
            billMoney += money;
            billQty += qty;
            lineRows.append({{"code", code},
                             {"sh", sh},
                             {"sp", goods.code},
                             {"name", goods.name},
                             {"spec", goods.spec},
                             {"unit", goods.unit},
                             {"sn", goods.barcode},
                             {"brand", goods.brand},
                             {"colour", goods.colour},
                             {"price", dec(price)},
                             {"qty", dec(qty)},
                             {"jk", dec(jk)},
                             {"jkprice", dec(jkPrice)},
                             {"money", dec(money)},
                             {"inprice", dec(inPrice)},
                             {"inmoney", dec(qty * inPrice)}});
            ++counts_.lines;
            if (!approved) continue;
            // The posting of an approved bill, line by line as the program posts it.
            const Decimal s = cell.qty;
            // With 10 at 5.00 in stock, a receipt of 10 at 7.00 (money 70.00) gives (70.00 +
            // 50.00) / 20 = 6.00.
            const Decimal n = receipt ? s + qty : s - qty;
            if (receipt) {
                if (s.isZero()) {
                    cell.price = jkPrice;
                } else if (!n.isZero()) {
                    cell.price = (money + cell.price * s) / n;
                }
                cell.hasPrice = true;
            }
            cell.qty = n;
            // Marks the cell for writeStock.
            cell.posted = true;
        }
        // Round sums to whole yuan now and then, as shops do.
        const Decimal yh = names_.pick(5) == 0 ? Decimal::fromRaw(billMoney.raw() % 10000) : Decimal();
        const Decimal ys = billMoney - yh;
        const int payState = names_.pick(10);  // 0-6 paid, 7 part paid, 8-9 open
        // Unapproved bills have received nothing; part-paid ones get half of ys, rounded
        // half-even.
        const Decimal geted = !approved || payState >= 8 ? Decimal()
                              : payState == 7         ? (ys / Decimal::fromInt(2)).rounded(2, Decimal::Rounding::HalfEven)
                                                      : ys;
        // Entered between 08:00 and 18:00 on the bill day.
        const int second = 8 * 3600 + names_.pick(10 * 3600);
        headRows.append({{"code", code},
                         {"ddate", day},
                         {"man", names_.any(employees_)},
                         {"cus", unit.code},
                         {"cusname", unit.name},
                         {"addr", unit.addr},
                         {"phone", unit.phone},
                         {"cusman", unit.man},
                         {"dbill", names_.pick(4) == 0 ? QStringLiteral("DD%1").arg(100000 + b) : QString()},
                         {"money", dec(billMoney)},
                         {"qty", dec(billQty)},
                         {"yh", dec(yh)},
                         {"ys", dec(ys)},
                         {"geted", dec(geted)},
                         {"note", QString()},
                         {"sh", approved},
                         {"shman", approved ? kOperator : QString()},
                         {"over", approved && geted == ys},
                         {"printed", approved && names_.pick(3) == 0},
                         {"op", kOperator},
                         {"d", stamp(day, second)},
                         {"fp", QString()},
                         {"mtype", names_.any(payKinds)},
                         {"shtype", receipt ? names_.any(receiptKinds) : names_.any(issueKinds)},
                         {"btype", receipt ? QStringLiteral("RK") : QStringLiteral("CK")},
                         {"mybill", QString()},
                         {"ck", warehouses_.at(wh)}});
        ++counts_.bills;
        if (approved) ++counts_.approvedBills;
        // Checked after a whole bill, so an array can pass 5000 by up to one bill's lines, and a
        // bill's head and lines always go in the same flush.
        if (lineRows.size() >= kArrayRows) flush();
    }
    // tx is null only when there are no bills.
    if (tx) {
        flush();
        heads.reset();
        lines.reset();
        tx->commit();
    }
    progress_.end();
}

void AccountSetFiller::writeStock() {
    // Only rows an approved bill touched exist, as postings create them.
    QVector<qint64> keys;
    keys.reserve(static_cast<int>(stock_.size()));
    for (const auto& [key, cell] : stock_) {
        if (cell.posted) keys.append(key);
    }
    // Sorted keys give rows ordered by warehouse, then goods index.
    std::sort(keys.begin(), keys.end());
    progress_.begin(QStringLiteral("库存"), keys.size());
    fb::Transaction tx(con_);
    fb::Statement st(tx, QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPKG, SPDW, SPSN, SPPINPAI, SPCOLOR, "
                                        "SPQTY, SPPRICE) VALUES (:ck, :sp, :name, :spec, :unit, :sn, :brand, :colour, :qty, "
                                        ":price)"));
    QVector<QVariantMap> rows;
    int written = 0;
    for (qint64 key : keys) {
        const StockCell& cell = stock_.at(key);
        // The key is read back as warehouse = key / 1000000 and goods index = key % 1000000.
        const int wh = static_cast<int>(key / 1000000), g = static_cast<int>(key % 1000000);
        const Goods& goods = goods_.at(g);
        rows.append({{"ck", warehouses_.at(wh)},
                     {"sp", goods.code},
                     {"name", goods.name},
                     {"spec", goods.spec},
                     {"unit", goods.unit},
                     {"sn", goods.barcode},
                     {"brand", goods.brand},
                     {"colour", goods.colour},
                     {"qty", dec(cell.qty)},
                     {"price", cell.hasPrice ? dec(cell.price) : QVariant()}});
        ++written;
        if (rows.size() == kArrayRows) {
            runArray(st, rows);
            progress_.advance(rows.size());
            rows.clear();
        }
    }
    runArray(st, rows);
    progress_.advance(rows.size());
    tx.commit();
    progress_.end();
    counts_.stockRows = written;
}
