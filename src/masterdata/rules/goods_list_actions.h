#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "masterdata/rules/goods_store.h"

class DataSet;
class Tdm;

// The commands of the goods list that change stored goods, with their questions and messages,
// over the loaded page of the shared goods query: the five batch operations, the mnemonic
// regeneration and the delete. In batch-selection mode they act on the marked rows, otherwise
// on every row loaded (the current page only). After a change the page is fetched again with
// the same row window; the caller then refreshes its grid.
class GoodsListActions {
public:
    GoodsListActions(Tdm& dm, DataSet& list) : dm_(dm), list_(list), store_(dm) {}

    // Asks for a category through the category picker; answers the reference text "ID)name",
    // empty when none was chosen.
    using CategoryPicker = std::function<QString()>;

    // True when the stored goods changed (and the list was fetched again).
    bool Batch(GoodsStore::BatchOperation operation, bool batchMode, const QList<int>& markedRows,
               const CategoryPicker& pickCategory);
    bool RegenerateMnemonics();
    bool Delete(bool batchMode, const QList<int>& markedRows);

    // Trimmed codes of the given rows / of all loaded rows in grid order.
    QStringList CodesOf(const QList<int>& rows) const;
    QStringList AllCodes() const;

private:
    bool listEmpty() const;
    void reload();

    Tdm& dm_;
    DataSet& list_;
    GoodsStore store_;
};
