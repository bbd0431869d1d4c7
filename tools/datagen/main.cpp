// ximo-datagen: a new account set filled with generated business data for the benchmarks.
//
//   ximo-datagen <S|M|L> <new account-set file> [--template FILE] [--seed N] [--indexes FILE]...
//                [--last-day yyyy-mm-dd] [--force]
//   ximo-datagen --indexes-only <account-set file> --indexes FILE...
//
// The file is a copy of the template account set (default: data/xmSale.FDB beside this program),
// filled under a temporary name and moved into place only when everything succeeded. --indexes
// runs the CREATE INDEX statements of a schema file that the template does not have yet;
// --indexes-only does just that (and renews the index statistics) on an existing account set.
// Progress goes to stderr, the summary to stdout.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <exception>

#include "account_set_filler.h"
#include "core/data_home.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data_scale.h"
#include "forced_writes.h"
#include "index_maintenance.h"
#include "progress.h"

namespace {

int usage() {
    QTextStream(stderr) << "用法：ximo-datagen <S|M|L> <新账套文件.FDB> [--template 模板] [--seed N] "
                           "[--indexes 索引文件.sql]... [--last-day yyyy-mm-dd] [--force]\n"
                           "      ximo-datagen --indexes-only <账套文件.FDB> --indexes 索引文件.sql...\n";
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr), out(stdout);
    QString templatePath = DataHome::ofThisProgram().programFolder() + QStringLiteral("data/xmSale.FDB");
    quint64 seed = 20250506;
    QStringList indexFiles;
    QDate lastDay = QDate::currentDate();
    bool force = false;
    bool indexesOnly = false;
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--template") && hasValue) {
            templatePath = args.at(++i);
        } else if (a == QLatin1String("--seed") && hasValue) {
            seed = args.at(++i).toULongLong();
        } else if (a == QLatin1String("--indexes") && hasValue) {
            indexFiles << args.at(++i);
        } else if (a == QLatin1String("--last-day") && hasValue) {
            lastDay = QDate::fromString(args.at(++i), QStringLiteral("yyyy-MM-dd"));
            if (!lastDay.isValid()) return usage();
        } else if (a == QLatin1String("--force")) {
            force = true;
        } else if (a == QLatin1String("--indexes-only")) {
            indexesOnly = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            positional << a;
        }
    }
    if (indexesOnly) {
        if (positional.size() != 1 || !QFile::exists(positional.at(0))) return usage();
        try {
            fb::ConnectParams params;
            params.database = positional.at(0);
            fb::Connection con(params);
            QStringList created;
            for (const QString& f : indexFiles) created << index_maintenance::applyMissingIndexes(con, f);
            if (!created.isEmpty()) {
                index_maintenance::recomputeStatistics(con);
                out << "indexes added to " << positional.at(0) << ": " << created.join(QLatin1Char(',')) << "\n";
            }
        } catch (const fb::Error& e) {
            err << "添加索引失败：" << e.message() << "\n";
            return 1;
        } catch (const std::exception& e) {
            err << "添加索引失败：" << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (positional.size() != 2) return usage();
    const std::optional<DataScale> scale = DataScale::byName(positional.at(0));
    if (!scale) return usage();
    const QString target = QFileInfo(positional.at(1)).absoluteFilePath();
    if (QFile::exists(target) && !force) {
        err << "账套文件已经存在：" << target << "（用 --force 覆盖）\n";
        return 1;
    }
    if (!QFile::exists(templatePath)) {
        err << "找不到模板账套：" << templatePath << "\n";
        return 1;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString work = target + QStringLiteral(".part");
    QFile::remove(work);
    if (!QFile::copy(templatePath, work)) {
        err << "无法复制模板账套到 " << work << "\n";
        return 1;
    }
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);

    Progress progress;
    AccountSetFiller::Counts counts;
    QStringList created;
    int statistics = 0;
    try {
        // Asynchronous page writes while filling: the commits then wait for no disk flush.
        SetForcedWrites(work, false);
        fb::ConnectParams params;
        params.database = work;
        fb::Connection con(params);
        AccountSetFiller filler(con, *scale, seed, progress);
        filler.setLastDay(lastDay);
        filler.run();
        counts = filler.counts();
        for (const QString& f : indexFiles) created << index_maintenance::applyMissingIndexes(con, f);
        statistics = index_maintenance::recomputeStatistics(con);
        con.close();
        SetForcedWrites(work, true);
    } catch (const fb::Error& e) {
        err << "\n生成数据失败：" << e.message() << "\n";
        QFile::remove(work);
        return 1;
    } catch (const std::exception& e) {
        err << "\n生成数据失败：" << e.what() << "\n";
        QFile::remove(work);
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(work, target)) {
        err << "无法把 " << work << " 改名为 " << target << "\n";
        return 1;
    }
    out << "account set " << target << " (scale " << scale->name << ", seed " << seed << ")\n"
        << "  goods " << counts.goods << ", trading units " << counts.units << ", warehouses " << counts.warehouses
        << ", employees " << counts.employees << "\n"
        << "  bills " << counts.bills << " (approved " << counts.approvedBills << "), lines " << counts.lines
        << ", stock rows " << counts.stockRows << "\n"
        << "  indexes added " << (created.isEmpty() ? QStringLiteral("none") : created.join(QLatin1Char(',')))
        << ", statistics recomputed for " << statistics << " indexes\n"
        << "  " << QString::number(progress.totalSeconds(), 'f', 1) << " s\n";
    return 0;
}
