#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <random>

// Plausible Chinese master data for generated account sets: goods categories and goods names,
// brands, colours, specifications, EAN-13 barcodes, company and person names, addresses and
// phone numbers. Deterministic for a given random engine.
class NameFactory {
public:
    struct Category {
        QString name;
        QVector<QString> children;                 // sub-category names
        QVector<QVector<QString>> childProducts;   // product nouns of each sub-category
    };

    explicit NameFactory(std::mt19937_64& rng) : rng_(rng) {}

    static const QVector<Category>& goodsCategories();
    static const QStringList& brands();
    static const QStringList& colours();
    static const QStringList& units();  // units of measure of the template's type list
    static const QStringList& warehouseNames();
    static const QStringList& departments();

    // "金鼎 洗衣液 家庭装 3kg"-like name for a product noun, with its specification.
    QString goodsName(const QString& brand, const QString& noun, const QString& spec);
    QString spec();
    // A valid EAN-13 barcode with the Chinese prefix 69; `serial` keeps it unique.
    static QString ean13(qint64 serial);

    QString companyName();
    QString personName();
    QString mobile();
    QString phone();
    QString address();

    int pick(int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
    template <typename C>
    const typename C::value_type& any(const C& c) { return c.at(pick(static_cast<int>(c.size()))); }

private:
    std::mt19937_64& rng_;
};
