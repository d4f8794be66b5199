// krd7-mibgen: writes the MIB module ZELMOR-KRD7 from the object table.
//   krd7-mibgen <object table> <module file>

#include "mibs/Mib_Table.h"
#include "mibs/Mib_Writer.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exits with 2 on a wrong argument count, with 1 when the table cannot be read or parsed or
    // the module cannot be written, and with 0 on success.
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: krd7-mibgen <object table> <module file>\n");
        return 2;
    }
    Mib_Table table;
    QString error;
    if (!Mib_Table::load(args[1], &table, &error)) {
        std::fprintf(stderr, "krd7-mibgen: %s: %s\n", qPrintable(args[1]), qPrintable(error));
        return 1;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing module file unchanged.
    QSaveFile out(args[2]);
    if (!out.open(QIODevice::WriteOnly) || out.write(Mib_Writer::module_text(table).toUtf8()) < 0
        || !out.commit()) {
        std::fprintf(stderr, "krd7-mibgen: cannot write %s: %s\n", qPrintable(args[2]),
                     qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
