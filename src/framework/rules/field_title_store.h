#pragma once

#include <QList>
#include <QString>

class Tdm;

// Column titles a user gives in the column settings, stored as display names of the fields in
// SYSFIELDINFO (per table, field and page flag) and in the data module's in-memory copy, so that
// the next page opened reads them.
class FieldTitleStore {
public:
    struct Title {
        QString field;
        QString title;
    };

    explicit FieldTitleStore(Tdm& dm) : dm_(dm) {}

    // Stores every title (both trimmed) for the table under the flag, in one transaction: the
    // rows of that table, field and flag are changed, a missing one is added. Table and field are
    // compared without regard to case; an empty flag matches rows without a flag only. A database
    // error rolls everything back and passes to the caller; the in-memory copy then stays as it was.
    void store(const QString& table, const QString& flag, const QList<Title>& titles);

private:
    Tdm& dm_;
};
