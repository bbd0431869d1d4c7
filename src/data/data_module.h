#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/decimal.h"
#include "core/login_throttle.h"
#include "data/account_set_connection.h"
#include "data/code_sequence.h"
#include "data/connection_kinds.h"
#include "data/dataset.h"
#include "data/field_titles.h"
#include "data/fb/connection.h"
#include "data/grid_layout.h"
#include "data/write_conflict.h"

struct SessionState;
namespace fb {
class Transaction;
}

// The central data module, the façade every page calls: statements on the account set's
// connection (AccountSetConnection: reconnecting after idle time off line or a lost connection),
// the field titles of SYSFIELDINFO (FieldTitleTable), shared results and the services every page
// shares. Pages never touch the connection directly; they call query/execute/inTransaction.
class Tdm {
public:
    // Seconds without keyboard or mouse input after which fdCon is put off line.
    static constexpr int kOfflineAfterSeconds = AccountSetConnection::kOfflineAfterSeconds;
    // Tries of insertWithFreshCode before it gives up.
    static constexpr int kMaxCodeTries = 20;

    explicit Tdm(SessionState& session);
    // DataModuleDestroy: closes fdCon and the registry connection.
    ~Tdm();
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    SessionState& session() { return session_; }
    const SessionState& session() const { return session_; }

    // Ports of the server kinds (tests point them at private services).
    void setServerPorts(const ServerPorts& ports) { ports_ = ports; }
    const ServerPorts& serverPorts() const { return ports_; }

    // The clock of bill codes and the operation log (tests fix the day).
    void setClock(std::function<QDateTime()> clock);
    QDateTime now() const;

    // The failed logins of this run, per operator (the login waits longer after each).
    LoginThrottle& loginThrottle() { return loginThrottle_; }

    // ---- start-up ----
    enum class CreateResult {
        Ready,              // connected and options loaded
        EndProgram,         // the error was shown; end the program
        EndAfterNetConfig,  // show TfrmNetConfig ("服务器配置程序") modally, then end the program
        EndAfterYunConfig,  // show TfrmYunConfig ("云端服务器配置") modally, then end the program
    };
    // DataModuleCreate: opens fdCon by DBType (a failure is shown as an error with its text), then
    // runs InitVar. AppPath is set to the data folder only when the session has none yet. A
    // database error of InitVar is not caught (start-up shows it and ends).
    CreateResult DataModuleCreate();

    // Open fdCon on the account set CurDBName; each throws ConnectionFailure with the text to show.
    // The standalone kind shows the wait panel while it opens.
    void ConnToLocalFireBird();
    void ConnToNetFireBird();
    void ConnToYunFireBird();
    // Opens by session().DBType; ConnectionFailure for an unknown kind too.
    void connectByKind();

    // Loads SysSet.ini (created with its defaults when absent), the company row, checks the preset
    // warehouse and handler, loads SYSFIELDINFO into the field titles and disconnects the registry
    // connection; the wait panel shows the steps and closes also on failure. fb::Error passes.
    void InitVar();

    // The registry connection made by the account-set page, kept from then on (InitVar disconnects it).
    void adoptRegistryConnection(fb::Connection registry);
    fb::Connection& registryConnection() { return registry_; }

    // ---- statements (all reconnect when off line and repeat once after a lost connection) ----
    DataSet query(const QString& sql, const QVariantMap& params = {});
    DataSet queryPage(const QString& sql, const QVariantMap& params, int skip, int maxRows);
    // Runs one statement in its own transaction; returns the affected rows.
    qint64 execute(const QString& sql, const QVariantMap& params = {});
    // Replaces target by the result (computed columns and display formats of target are dropped).
    void open(DataSet& target, const QString& sql, const QVariantMap& params = {});
    // Fetches set's source again with its row window (computed columns and formats stay).
    void reopen(DataSet& set);
    // Runs work in one transaction and commits. A connection lost during work is reconnected and
    // work runs once more from the start; a failure of the commit itself is not repeated (whether
    // it committed is unknown). Any error rolls back and passes to the caller.
    void inTransaction(const std::function<void(fb::Transaction&)>& work, int lockWaitSeconds = 10);
    // A write that other workstations may get in the way of: inTransaction under policy (by
    // default conflictPolicy()), run again while their rows refuse it, until the policy's deadline.
    void inWriteTransaction(const std::function<void(fb::Transaction&)>& work);
    void inWriteTransaction(const ConflictPolicy& policy, const std::function<void(fb::Transaction&)>& work);
    // How long this account set's writes wait for rows other workstations hold (SysSet.ini).
    ConflictPolicy conflictPolicy() const;
    // Runs f on the open connection with the same reconnect and retry rule. f must be repeatable.
    template <typename F>
    auto withConnection(F&& f) -> decltype(f(std::declval<fb::Connection&>()));

    // The connection, opened again first when it is off line. Prefer the calls above.
    fb::Connection& connection() { return link_.connection(); }
    bool isConnected() const { return link_.isOpen(); }
    // Closes fdCon for good (no automatic reconnect until a ConnTo...).
    void disconnect();

    // The result of the last HaveValue.
    DataSet fdBase;
    // The field titles of SYSFIELDINFO, loaded by InitVar.
    FieldTitleTable& fieldTitles() { return fieldTitles_; }
    const FieldTitleTable& fieldTitles() const { return fieldTitles_; }
    // A shared result kept under a name for the life of the module (one per master table, bill
    // kind or report), created empty on first use.
    DataSet& sharedQuery(const QString& name);

    // ---- idle off line ----
    // One tick of the one-second timer: counts a second without input; at 90 the connection is put
    // off line (closed, holding nothing on the server); the next statement reconnects.
    void conOfflineTimerTimer() { link_.tick(); }
    // Keyboard key-down or mouse move anywhere in the program: the count starts again from 0.
    void noteUserInput() { link_.noteUserInput(); }
    int FAppNoOps() const { return link_.idleSeconds(); }
    bool isOffline() const { return link_.isOffline(); }
    // Starts a one-second QTimer calling conOfflineTimerTimer (the program does; tests tick by hand).
    void startOfflineTimer() { link_.startIdleTimer(); }

    // ---- services ----
    // Next bill code header + day + "-" + number for today (the module's clock); empty when an
    // argument is empty after trimming. fb::Error passes to the caller, also for a stored maximum
    // whose number is not decimal.
    QString GetBillCode(const QString& table, const QString& column, const QString& header);
    QString GetBillCode(const QString& table, const QString& column, const QString& header, const QDate& day);
    // Next master code header + number; empty text after showing "获取自动编码规则失效，请去掉自动
    // 编码选项并手工输入编码即可。" (友情提示) when it cannot be made.
    QString GetAutoCode(const QString& table, const QString& column, const QString& header);
    // The next code of a kind (bill kinds for today). Master kinds: empty after the message above.
    QString nextCode(CodeKind kind);

    // Saves a new row under a fresh code: runs insert(transaction, code) with the next code of the
    // kind (or firstCode when given, e.g. the code the editor shows) and commits. When another
    // workstation stored the same code in the meantime (the key of the code column refuses it), it
    // takes the next code and runs insert again, at most kMaxCodeTries times. Returns the stored code;
    // empty when no master code could be made (the message was shown, nothing saved). Other errors
    // roll back and pass to the caller.
    QString insertWithFreshCode(CodeKind kind, const std::function<void(fb::Transaction&, const QString&)>& insert,
                                const QString& firstCode = QString());

    // True when the quantity is larger than the stock of the goods item in the warehouse (no row or
    // NULL counts as 0).
    bool CheckStock(const QString& spCode, const QString& ckName, const Decimal& qty);
    // True when a row has the value in the column; the result stays in fdBase.
    bool HaveValue(const QString& table, const QString& column, const QString& value);
    // Appends an operation-log row (operator, moment, trimmed text); never fails visibly.
    void WriteLog(const QString& text);
    // Reopens the query on page pageIndex (from 0) of iPageSize rows, under the wait panel. An error
    // is shown (错误提示) with its text. Returns pageIndex in every case.
    int PageQuery(DataSet& query, int pageIndex);

    // Display names from the field titles. Filters look like FTABLENAME='ZLSPINFO' [AND FLAG='SXCH']
    // [AND FFIELDNAME='SPNAME']: NAME=value terms joined by AND, text compared without regard to case.
    // The SHOWNAME of the first matching row, empty when none (errors give empty text).
    QString GetFieldInfo(const QString& filter);
    // The grid form: field name (upper case) -> trimmed SHOWNAME for every matching row (a later
    // row of the same field wins, as titles set in row order would).
    QMap<QString, QString> GetFieldTitles(const QString& filter);
    // The SHOWNAME (untrimmed) of the first matching row, else defaultName.
    QString GetFieldInfoOnlyOne(const QString& defaultName, const QString& filter);

    // "12)饮料" for category 12 of the category table, empty when there is no such row.
    QString GetZlClassCodeAndName(const QString& table, int id);
    // The trimmed name of department id (ZlEmployeeClass), empty when none.
    QString GetDepotName(int id);

    // Grid layouts in AppPath/GridDB/<name>.db. Saving happens only while the grid's data is open.
    bool SaveDBGridCol(const QString& name, const GridLayout& layout, bool dataOpen = true);
    // The layout to give a grid whose columns are `current` (see GridLayoutFile::restore); with the
    // data closed or no file, every width becomes 100.
    GridLayout GetDBGridCol(const QString& name, const GridLayout& current, bool dataOpen = true);

    // Attach the computed columns NOGET (bill headers) and SPMONEY (stock rows) to a result.
    static void CalcFields(DataSet& bills);
    static void fdViewStockCalcFields(DataSet& stock);

private:
    void openAccountSet(const fb::ConnectParams& params, const QString& failurePrefix);
    void loadCompany();
    void dropMissingPresets();

    SessionState& session_;
    ServerPorts ports_;
    std::function<QDateTime()> clock_;
    LoginThrottle loginThrottle_;
    AccountSetConnection link_;
    fb::Connection registry_;
    FieldTitleTable fieldTitles_;
    std::map<QString, DataSet> shared_;
};

template <typename F>
auto Tdm::withConnection(F&& f) -> decltype(f(std::declval<fb::Connection&>())) {
    using R = decltype(f(std::declval<fb::Connection&>()));
    if constexpr (std::is_void_v<R>) {
        link_.run([&](fb::Connection& con) { f(con); });
    } else {
        std::optional<R> result;
        link_.run([&](fb::Connection& con) { result = f(con); });
        return std::move(*result);
    }
}
