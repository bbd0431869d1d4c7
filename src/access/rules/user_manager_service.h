#pragma once

#include <QString>

#include "access/rules/rights_tree.h"

class DataSet;
class Tdm;
struct SessionState;

// The rules of the rights manager page: the operator list (the shared data set fdUser), the
// rights tree of the selected operator, and the checks of its commands.
//
// Rights are access rights: only the built-in operator adds operators, edits or deletes other
// operators and saves rights, its own excepted (it has every right and no rights rows). Every
// refusal is a warning and changes nothing.
class UserManagerService {
public:
    explicit UserManagerService(Tdm& dm);

    // The operator list: code, name, state (and its text STATETEXT), question and description;
    // never the stored password or answer.
    DataSet& operators();
    void reloadOperators();
    void closeOperators();
    bool hasSelection() const;
    void select(int row);
    QString selectedCode() const;  // trimmed, empty when nothing is selected
    QString selectedName() const;

    // ---- checks of the commands (each shows its refusal) ----
    bool mayAdd() const;
    bool mayEdit() const;
    bool mayDelete() const;
    bool maySaveRights() const;
    bool mayCheckAll() const;
    bool mayClearAll() const;

    // ---- operations ----
    // The rights tree of an operator (empty for an empty code); fb::Error passes.
    RightsTree loadRights(const QString& code);
    // "保存权限": the checks, the question, one statement per node in tree order, the message.
    bool saveRights(const RightsTree& tree);
    // "删除": the checks, the question, operator and rights rows removed together, the message.
    bool deleteSelected();

    // True when the logged-in operator is the built-in one.
    bool currentIsBuiltIn() const;

private:
    QString current() const;

    Tdm& dm_;
    SessionState& session_;
};
