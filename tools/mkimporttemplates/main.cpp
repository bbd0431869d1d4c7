// Writes the import templates of goods, trading units and employees into a folder (the folder
// Excel of the program folder, at build time).
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "masterdata/rules/import_target.h"
#include "masterdata/rules/import_template.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkimporttemplates <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    for (const ImportTarget* target :
         {&ImportTarget::Goods(), &ImportTarget::Units(), &ImportTarget::Employees()}) {
        QString error;
        if (!WriteImportTemplate(*target, folder, &error)) {
            std::fprintf(stderr, "%s: %s\n", qUtf8Printable(target->templateFile), qUtf8Printable(error));
            return 1;
        }
    }
    return 0;
}
