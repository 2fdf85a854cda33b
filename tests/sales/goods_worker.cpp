// A workstation for the goods concurrency test: connects through the
// Config.ini it is given, as the program does, and adds goods items through
// the goods editor, each with the code the edit window would have shown.
//
//   goods_worker CONFIG COUNT TAG
//
// Prints "saved N failed K" and exits 0.
#include "app/TdmData.h"
#include "platform/Config.h"
#include "platform/Messages.h"
#include "sales/GoodsMaster.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    const int count = args.at(2).toInt();
    const QString tag = args.at(3);
    QTextStream err(stderr);
    Messages::setHandler([&](const QString &text, int) {
        err << tag << ": " << text << "\n";
        err.flush();
        return 0;
    });
    Config::openShared(args.at(1));
    TdmData dm;
    if (!dm.ConnectFromConfig())
        return 1;
    int saved = 0, failed = 0;
    for (int i = 0; i < count; ++i) {
        GoodsEditor e;
        e.setMode(EditMode::New);
        QString error;
        QVariantMap f = e.newFields(QStringLiteral("办公用品"), &error);
        f.insert(QStringLiteral("F_name"), QStringLiteral("%1-%2").arg(tag).arg(i));
        f.insert(QStringLiteral("F_price"), 1.5);
        const SaveResult r = e.save(f);
        if (r.saved()) {
            ++saved;
        } else {
            ++failed;
            err << tag << ": " << r.message << " " << r.error << "\n";
            err.flush();
        }
    }
    QTextStream(stdout) << "saved " << saved << " failed " << failed << "\n";
    return 0;
}
