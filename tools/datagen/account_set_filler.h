#pragma once

#include <QDate>
#include <QString>
#include <QVector>
#include <random>
#include <unordered_map>

#include "core/decimal.h"
#include "data_scale.h"
#include "name_factory.h"
#include "progress.h"

namespace fb {
class Connection;
}

// Fills an account set that is a fresh copy of the template: categories, type-list entries,
// warehouses, employees, trading units, goods, issue and receipt bills with their lines over the
// last years, and STOCKINFO exactly as approving the approved bills in date order would have left
// it (quantities = approved receipts - approved issues, receipt prices averaged as the posting
// does). Rows are written as parameter arrays in a few large transactions.
class AccountSetFiller {
public:
    struct Counts {
        int goods = 0, units = 0, warehouses = 0, employees = 0;
        int bills = 0, approvedBills = 0;
        qint64 lines = 0;
        int stockRows = 0;
    };

    AccountSetFiller(fb::Connection& connection, const DataScale& scale, quint64 seed, Progress& progress);

    // The last bill date; bills cover `scale.years` years before it.
    void setLastDay(const QDate& day) { lastDay_ = day; }

    void run();
    const Counts& counts() const { return counts_; }

private:
    struct Goods {
        QString code, name, spec, unit, barcode, brand, colour;
        Decimal inPrice, outPrice;
    };
    struct StockCell {
        Decimal qty;
        Decimal price;
        bool hasPrice = false;
        bool posted = false;  // an approved bill moved this row
    };

    void writeCategories();
    void writeTypeEntries();
    void writeWarehouses();
    void writeEmployees();
    void writeUnits();
    void writeGoods();
    void writeBills();
    void writeStock();

    QString stamp(const QDate& day, int secondsOfDay) const;
    Decimal randomMoney(int minYuan, int maxYuan);
    // A goods item of the warehouse, popular ones more often.
    int pickGoods(int warehouse);
    static qint64 stockKey(int warehouse, int goods) { return static_cast<qint64>(warehouse) * 1000000 + goods; }

    fb::Connection& con_;
    DataScale scale_;
    std::mt19937_64 rng_;
    NameFactory names_;
    Progress& progress_;
    QDate lastDay_ = QDate::currentDate();
    Counts counts_;

    QVector<int> goodsClassIds_;             // leaf category ids
    QVector<QVector<QString>> classProducts_;  // product nouns of each leaf category
    QVector<int> unitClassIds_;
    QVector<int> employeeClassIds_;
    QStringList warehouses_;
    QStringList employees_;
    struct Unit {
        QString code, name, man, phone, addr;
    };
    QVector<Unit> units_;
    QVector<Goods> goods_;
    QVector<QVector<int>> goodsOfWarehouse_;
    std::unordered_map<qint64, StockCell> stock_;
};
