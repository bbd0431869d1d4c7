// mktemplate: builds a Firebird database from schema files, for the build of the program folder.
//
//   mktemplate <database file> <file.sql>...
//
// The database is made under a temporary name and renamed into place only when every statement
// succeeded, so a failed build never leaves a half-made file.
#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include "data/fb/error.h"
#include "data/schema/schema_builder.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    if (args.size() < 2) {
        err << "用法：mktemplate <数据库文件> <结构文件.sql>...\n";
        return 2;
    }
    try {
        SchemaBuilder::buildFile(args.first(), args.mid(1));
    } catch (const SchemaError& e) {
        err << "生成数据库 " << args.first() << " 失败：" << e.message() << "\n";
        return 1;
    } catch (const fb::Error& e) {
        err << "生成数据库 " << args.first() << " 失败：" << e.message() << "\n";
        return 1;
    }
    return 0;
}
