// The report tool: prints a template of the program into a file on the
// database that the Config.ini beside it names, without a window.
#include "app/Startup.h"
#include "reports/ReportTool.h"
#include "tools/ConnectionSettings.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // pages are drawn with the program's fonts; no screen is needed
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepareApplication(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    ReportTool::Options options;
    bool help = false;
    QString error;
    if (!ReportTool::parse(app.arguments().mid(1), &options, &help, &error)) {
        err << error << Qt::endl << Qt::endl << ReportTool::usage();
        return 2;
    }
    if (help) {
        out << ReportTool::usage();
        return 0;
    }
    const QString config = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Config.ini"));
    return ReportTool::run(options, ConnectionSettings::load(config), config, out, err);
}
