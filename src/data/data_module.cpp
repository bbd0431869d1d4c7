/*
 * The session's data module. At start it opens the account set for the session's connection kind,
 * then loads the options, company data, presets and field titles. Afterwards it serves statements,
 * code numbering, look-ups and the operation log to the rest of the program. Reads go through
 * withConnection and writes through inTransaction on the held link, and write transactions can run
 * under a conflict policy built from the session's write-wait seconds. Codes and log times take
 * the date from a clock that setClock can replace. insertWithFreshCode retries with a new code
 * when another workstation stored the same code first.
 */
#include "data/data_module.h"

#include <QFileInfo>
#include <algorithm>

#include "core/prompter.h"
#include "core/session_state.h"
#include "core/sys_options.h"
#include "data/dataset_calc_fields.h"
#include "data/fb/error.h"
#include "data/fb/transaction.h"

namespace {

const QString kWaitCaption = QStringLiteral("下载数据");
const QString kWaitText = QStringLiteral("正在处理，请稍后......");
// Shown as information, not an error, when an automatic code cannot be built; the caller then gets
// an empty code.
const QString kAutoCodeFailed = QStringLiteral("获取自动编码规则失效，请去掉自动编码选项并手工输入编码即可。");

// Widths of the operation log columns (TABLE_EX2.FIELD02..04).
constexpr int kLogFieldLength = 500;

// A missing column gives an empty string instead of failing, so company tables lacking some
// columns still load.
QString trimmedText(const DataSet& set, int row, const QString& column) {
    return set.hasColumn(column) ? set.value(row, column).toString().trimmed() : QString();
}

}  // namespace

Tdm::Tdm(SessionState& session) : session_(session), clock_([] { return QDateTime::currentDateTime(); }) {}

// Both connections are closed, whether or not they were ever opened or already closed by InitVar.
Tdm::~Tdm() {
    link_.close();
    registry_.close();
}

void Tdm::setClock(std::function<QDateTime()> clock) {
    // An empty function brings back the local current time, so clock_ is never left empty.
    clock_ = clock ? std::move(clock) : [] { return QDateTime::currentDateTime(); };
}

QDateTime Tdm::now() const { return clock_(); }

// ---------------------------------------------------------------------------------------------
// start-up

Tdm::CreateResult Tdm::DataModuleCreate() {
    // AppPath is resolved only when unset; failing to resolve it ends the program before any
    // connection is tried.
    QString folderError;
    if (session_.AppPath.isEmpty() && !session_.setAppPathOfThisProgram(&folderError)) {
        ShowError(folderError);
        return CreateResult::EndProgram;
    }
    try {
        connectByKind();
    } catch (const ConnectionFailure& failure) {
        // Network and cloud failures send the operator to their configuration pages; InitVar runs
        // only after a successful connection.
        ShowError(failure.text());
        if (session_.DBType == kDBTypeNetwork) return CreateResult::EndAfterNetConfig;
        if (session_.DBType == kDBTypeCloud) return CreateResult::EndAfterYunConfig;
        return CreateResult::EndProgram;
    }
    InitVar();
    return CreateResult::Ready;
}

// An unknown DBType throws here, so DataModuleCreate shows "没有该软件连接类型" and, being neither network
// nor cloud, returns EndProgram.
void Tdm::connectByKind() {
    switch (session_.DBType) {
    case kDBTypeStandalone: ConnToLocalFireBird(); return;
    case kDBTypeNetwork: ConnToNetFireBird(); return;
    case kDBTypeCloud: ConnToYunFireBird(); return;
    default: throw ConnectionFailure(QStringLiteral("没有该软件连接类型"));
    }
}

void Tdm::openAccountSet(const fb::ConnectParams& params, const QString& failurePrefix) {
    link_.open(params, failurePrefix);
}

void Tdm::ConnToLocalFireBird() {
    // The parameters are built before the wait window appears, so a missing account-set file is
    // reported without it.
    const fb::ConnectParams params = ConnectionKinds(session_, ports_).localAccountSet();
    WaitScope wait(kWaitCaption, kWaitText);
    openAccountSet(params, ConnectionKinds::localAccountSetFailure());
}

void Tdm::ConnToNetFireBird() {
    openAccountSet(ConnectionKinds(session_, ports_).networkAccountSet(), ConnectionKinds::remoteFailure());
}

void Tdm::ConnToYunFireBird() {
    openAccountSet(ConnectionKinds(session_, ports_).cloudAccountSet(), ConnectionKinds::remoteFailure());
}

void Tdm::InitVar() {
    const QString iniPath = session_.sysSetPath();
    // Checked before the wait scope; a missing settings file is created with defaults and then
    // loaded like an existing one.
    const bool existed = QFileInfo::exists(iniPath);
    WaitScope wait(kWaitCaption, QStringLiteral("正在载入软件环境信息..."));
    if (!existed) SysOptions::createDefaultFile(iniPath, session_.AppPath);
    session_.setOptions(SysOptions::load(iniPath, session_.AppPath));

    wait.setText(QStringLiteral("正在载入全局信息..."));
    loadCompany();
    dropMissingPresets();

    wait.setText(QStringLiteral("正在载入自定义字段信息..."));
    fieldTitles_.setRows(query(QStringLiteral("SELECT * FROM SYSFIELDINFO")));

    // Only the registry connection is closed here; the account-set link stays open for the
    // session.
    registry_.close();
}

void Tdm::loadCompany() {
    const DataSet company = query(QStringLiteral("SELECT * FROM ZlCompany"));
    // Cleared first, so an empty ZlCompany leaves blank fields rather than values kept from
    // earlier. Only the first row is read.
    session_.clearCompany();
    if (company.isEmpty()) return;
    session_.CompanyName = trimmedText(company, 0, QStringLiteral("COMPANYNAME"));
    session_.CompanyAddr = trimmedText(company, 0, QStringLiteral("COMPANYADDR"));
    session_.CompanyPhone = trimmedText(company, 0, QStringLiteral("COMPANYPHONE"));
    session_.CompanyFax = trimmedText(company, 0, QStringLiteral("COMPANYFAX"));
    session_.CompanyMan = trimmedText(company, 0, QStringLiteral("COMPANYMAN"));
    session_.CompanyEmail = trimmedText(company, 0, QStringLiteral("COMPANYEMAIL"));
    session_.CompanyURL = trimmedText(company, 0, QStringLiteral("COMPANYURL"));
    session_.CompanyNote = trimmedText(company, 0, QStringLiteral("COMPANYNOTE"));
    session_.CompanyYB = trimmedText(company, 0, QStringLiteral("COMPANYYB"));
}

// A preset warehouse or handler that no longer exists is dropped for this session; the file keeps it.
void Tdm::dropMissingPresets() {
    // The trimmed names are compared, while the check only clears the session's copy.
    const QString ck = session_.DefaultCK.trimmed();
    if (query(QStringLiteral("SELECT CKName FROM ZLCKINFO WHERE CKName=:sName"), {{QStringLiteral("sName"), ck}}).isEmpty())
        session_.DefaultCK.clear();
    const QString emp = session_.DefaultEmp.trimmed();
    if (query(QStringLiteral("SELECT EmpName FROM ZlEmployee WHERE EmpName=:sName "), {{QStringLiteral("sName"), emp}})
            .isEmpty())
        session_.DefaultEmp.clear();
}

// The registry connection is moved in and held until InitVar closes it.
void Tdm::adoptRegistryConnection(fb::Connection registry) { registry_ = std::move(registry); }

// ---------------------------------------------------------------------------------------------
// statements

void Tdm::disconnect() { link_.close(); }

DataSet Tdm::query(const QString& sql, const QVariantMap& params) {
    return withConnection([&](fb::Connection& con) { return con.query(sql, params); });
}

DataSet Tdm::queryPage(const QString& sql, const QVariantMap& params, int skip, int maxRows) {
    return withConnection([&](fb::Connection& con) { return con.queryPage(sql, params, skip, maxRows); });
}

qint64 Tdm::execute(const QString& sql, const QVariantMap& params) {
    qint64 affected = 0;
    // Each call is its own transaction; the count of affected rows is taken from inside it.
    inTransaction([&](fb::Transaction& tx) { affected = tx.execute(sql, params); });
    return affected;
}

void Tdm::open(DataSet& target, const QString& sql, const QVariantMap& params) { target = query(sql, params); }

void Tdm::reopen(DataSet& set) {
    withConnection([&](fb::Connection& con) { con.reopen(set); });
}

void Tdm::inTransaction(const std::function<void(fb::Transaction&)>& work, int lockWaitSeconds) {
    link_.inTransaction(work, lockWaitSeconds);
}

void Tdm::inWriteTransaction(const std::function<void(fb::Transaction&)>& work) {
    inWriteTransaction(conflictPolicy(), work);
}

// The runner drives the attempt and gives each call to inTransaction its lock-wait seconds from
// the policy.
void Tdm::inWriteTransaction(const ConflictPolicy& policy, const std::function<void(fb::Transaction&)>& work) {
    ConflictRunner runner(policy);
    runner.transaction([&] { inTransaction(work, runner.lockWaitSeconds()); });
}

ConflictPolicy Tdm::conflictPolicy() const { return ConflictPolicy::withDeadlineSeconds(session_.WriteWaitSeconds); }

// Names are upper-cased, so "Bills" and "BILLS" share one set; the first use creates an empty one.
DataSet& Tdm::sharedQuery(const QString& name) { return shared_[name.toUpper()]; }

// ---------------------------------------------------------------------------------------------
// codes

QString Tdm::GetBillCode(const QString& table, const QString& column, const QString& header) {
    // The day comes from now(), so a replaced clock also decides the bill prefix.
    return GetBillCode(table, column, header, now().date());
}

// The next number is the larger of the fixed-place number in the text maximum and the numeric
// maximum, plus one. For example, 7 and 9 give formatNumber(10). Blank arguments give an empty
// code.
QString Tdm::GetBillCode(const QString& table, const QString& column, const QString& header, const QDate& day) {
    if (table.trimmed().isEmpty() || column.trimmed().isEmpty() || header.trimmed().isEmpty()) return QString();
    const QString prefix = CodeSequence::billPrefix(header, day);
    const QString numberPrefix = prefix + QLatin1Char('-');
    const auto m = withConnection([&](fb::Connection& con) {
        return CodeSequence::readMaxima(con, table, column, prefix, numberPrefix);
    });
    if (m.textMax.isEmpty()) return numberPrefix + CodeSequence::formatNumber(1);
    const auto fixed = CodeSequence::numberAtFixedPlace(m.textMax, numberPrefix.size());
    // A non-numeric sequence is an error here, whereas GetAutoCode shows information and returns
    // empty.
    if (!fixed)
        throw fb::Error(QStringLiteral("单据编号“%1”的序号不是数字，无法生成新的单据编号。").arg(m.textMax));
    return numberPrefix + CodeSequence::formatNumber(std::max(*fixed, m.numericMax.value_or(0)) + 1);
}

QString Tdm::GetAutoCode(const QString& table, const QString& column, const QString& header) {
    if (table.trimmed().isEmpty() || column.trimmed().isEmpty() || header.trimmed().isEmpty()) return QString();
    const QString h = header.trimmed();
    // Any exception, or a sequence that is not numeric, ends in the information message and an
    // empty code.
    try {
        const auto m = withConnection([&](fb::Connection& con) { return CodeSequence::readMaxima(con, table, column, h, h); });
        if (m.textMax.isEmpty()) return h + CodeSequence::formatNumber(1);
        const auto fixed = CodeSequence::numberAtFixedPlace(m.textMax, h.size());
        if (fixed) return h + CodeSequence::formatNumber(std::max(*fixed, m.numericMax.value_or(0)) + 1);
    } catch (const std::exception&) {
        // Reported below like a code that cannot be read.
    }
    ShowInfo(kAutoCodeFailed);
    return QString();
}

QString Tdm::nextCode(CodeKind kind) {
    const CodeTarget t = CodeTarget::of(kind);
    return t.dated ? GetBillCode(t.table, t.column, t.header) : GetAutoCode(t.table, t.column, t.header);
}

QString Tdm::insertWithFreshCode(CodeKind kind, const std::function<void(fb::Transaction&, const QString&)>& insert,
                                 const QString& firstCode) {
    const CodeTarget target = CodeTarget::of(kind);
    // A non-blank first code is tried as given; otherwise the next one is generated.
    QString code = firstCode.trimmed().isEmpty() ? nextCode(kind) : firstCode.trimmed();
    // The loop ends with an empty result when nextCode yields nothing. Errors other than a unique
    // violation on the target table, or one past kMaxCodeTries, are rethrown.
    for (int attempt = 1; !code.isEmpty(); ++attempt) {
        try {
            inTransaction([&](fb::Transaction& tx) { insert(tx, code); });
            return code;
        } catch (const fb::Error& e) {
            // Another workstation stored this code first: its row is committed now, so the next
            // code counts past it.
            if (attempt >= kMaxCodeTries || !CodeSequence::isUniqueViolationOn(e, target.table)) throw;
        }
        code = nextCode(kind);
    }
    return QString();
}

// ---------------------------------------------------------------------------------------------
// look-ups and the log

bool Tdm::CheckStock(const QString& spCode, const QString& ckName, const Decimal& qty) {
    // A missing row or a NULL quantity leaves a default Decimal. The result is true when qty
    // exceeds stock, that is, when stock runs short.
    const DataSet r = query(QStringLiteral("SELECT FIRST 1 SpQty FROM StockInfo WHERE SpCode=:sCode AND CKNAME=:sname"),
                            {{QStringLiteral("sCode"), spCode.trimmed()}, {QStringLiteral("sname"), ckName.trimmed()}});
    Decimal stock;
    if (!r.isEmpty() && r.value(0, 0).isValid()) stock = r.value(0, 0).value<Decimal>();
    return qty > stock;
}

bool Tdm::HaveValue(const QString& table, const QString& column, const QString& value) {
    const QString c = column.trimmed();
    // Only the value is a bound parameter; the table and column go into the text. The result also
    // stays in fdBase for the caller.
    open(fdBase, QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %1=:sValue").arg(c, table.trimmed()),
         {{QStringLiteral("sValue"), value.trimmed()}});
    return !fdBase.isEmpty();
}

// The user name and text are cut to kLogFieldLength characters, and the time comes from now() in
// the shown format.
void Tdm::WriteLog(const QString& text) {
    try {
        execute(QStringLiteral("INSERT INTO TABLE_EX2 (FIELD02, FIELD03, FIELD04) VALUES (:sMan, :sTime, :sText)"),
                {{QStringLiteral("sMan"), session_.CurUserName.left(kLogFieldLength)},
                 {QStringLiteral("sTime"), now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                 {QStringLiteral("sText"), text.trimmed().left(kLogFieldLength)}});
    } catch (...) {
        // The log never stops the operation that writes it.
    }
}

// The page index is clamped at 0 and the page size at 1. The requested index is returned
// unchanged, so -3 reads page 0 but returns -3.
int Tdm::PageQuery(DataSet& query, int pageIndex) {
    QString failure;
    {
        WaitScope wait(kWaitCaption, kWaitText);
        try {
            query.setPage(std::max(0, pageIndex), std::max(1, session_.iPageSize));
            reopen(query);
        } catch (const fb::Error& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    // The error is shown only after the wait scope has ended.
    if (!failure.isEmpty()) ShowError(failure);
    return pageIndex;
}

// These look-ups use the SYSFIELDINFO rows loaded by InitVar; later changes are not seen.
QString Tdm::GetFieldInfo(const QString& filter) { return fieldTitles_.firstTitle(filter); }

QMap<QString, QString> Tdm::GetFieldTitles(const QString& filter) { return fieldTitles_.titles(filter); }

QString Tdm::GetFieldInfoOnlyOne(const QString& defaultName, const QString& filter) {
    return fieldTitles_.titleOr(defaultName, filter);
}

// Builds "id)name": id 3 with class " Tools " gives "3)Tools". A missing row gives an empty
// string.
QString Tdm::GetZlClassCodeAndName(const QString& table, int id) {
    const DataSet r = query(QStringLiteral("SELECT ClassName FROM %1 WHERE ID=:iID").arg(table.trimmed()),
                            {{QStringLiteral("iID"), id}});
    if (r.isEmpty()) return QString();
    return QString::number(id) + QLatin1Char(')') + r.value(0, 0).toString().trimmed();
}

// Reads ZlEmployeeClass by id and returns its trimmed class name, or empty when there is no row.
QString Tdm::GetDepotName(int id) {
    const DataSet r = query(QStringLiteral("SELECT ClassName FROM ZlEmployeeClass WHERE id=:iID"), {{QStringLiteral("iID"), id}});
    return r.isEmpty() ? QString() : r.value(0, 0).toString().trimmed();
}

// ---------------------------------------------------------------------------------------------
// grid layouts and computed columns

bool Tdm::SaveDBGridCol(const QString& name, const GridLayout& layout, bool dataOpen) {
    // Nothing is written while the data is not open, and the call answers false.
    if (!dataOpen) return false;
    return GridLayoutFile::save(GridLayoutFile::pathFor(session_.gridLayoutDir(), name), layout);
}

GridLayout Tdm::GetDBGridCol(const QString& name, const GridLayout& current, bool dataOpen) {
    // Without open data the layout is restored as if no file had been saved.
    if (!dataOpen) return GridLayoutFile::restore(current, std::nullopt);
    return GridLayoutFile::restore(current, GridLayoutFile::load(GridLayoutFile::pathFor(session_.gridLayoutDir(), name)));
}

void Tdm::CalcFields(DataSet& bills) { calc_fields::addNoGet(bills); }

void Tdm::fdViewStockCalcFields(DataSet& stock) { calc_fields::addSpMoney(stock); }
