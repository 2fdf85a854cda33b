/*
 * Sets up the application and brings it from launch to its main window. PrepareApplication sets
 * the names, the Chinese locale, the Qt base translation and the font. StartProgram shows a
 * splash, opens the shared Config.ini beside the program and connects through the data module. On
 * success it builds the main window, drops the splash, reports any upgrade notice and runs the
 * first login or shows the window. RunProgram enters the event loop only when StartProgram
 * returned a window.
 */
#include "Startup.h"

#include "AppConst.h"
#include "TdmData.h"
#include "TfrmSplash.h"
#include "platform/Config.h"
#include "platform/Messages.h"
#include "platform/Outcome.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

void PrepareApplication(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Kelmor"));
    QApplication::setOrganizationName(QStringLiteral("Kelmor"));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    QFont f = QApplication::font();
    f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun")});
    f.setPointSize(10);
    QApplication::setFont(f);
}

StartupResult StartProgram(const StartupParts &parts)
{
    StartupResult result;
    auto *splash = new TfrmSplash;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    // The application's title; not a display name, which X11 would append to
    // every window caption.
    QApplication::setApplicationName(AppTitle());

    const QString dir = parts.programDir.isEmpty() ? QApplication::applicationDirPath() : parts.programDir;
    Config::openShared(QDir(dir).filePath(QStringLiteral("Config.ini")));
    // The constructor stores itself in dmData, so the module created here becomes the process's
    // one; qApp owns it.
    if (!dmData)
        new TdmData(qApp);
    const Outcome connected = dmData->ConnectFromConfig(splash);
    if (!connected) {
        // The labels the splash showed are kept before it is deleted, on failure as on success.
        result.splashHistory = splash->history();
        delete splash;
        // the question is whether to set up a database
        if (reportOutcome(connected))
            Shell::startProgram(SetupToolName());
        return result;
    }
    splash->setLabel(QStringLiteral("连接成功，正在登录 ....."));

    QWidget *main = parts.createMainWindow ? parts.createMainWindow() : nullptr;
    if (main)
        Messages::setMainWindow(main);

    splash->setLabel(QStringLiteral("连接成功，正在登录 ..."));
    QThread::msleep(20);
    splash->setLabel(QStringLiteral("连接成功，正在登录 ....."));
    result.splashHistory = splash->history();
    delete splash;
    // not under the splash, which stays on top
    reportOutcome(dmData->UpgradeNotice());

    if (parts.firstLogin) {
        // firstLogin takes over showing the window; when it refuses, the window is deleted and
        // mainWindow stays null, so RunProgram returns 1.
        if (!parts.firstLogin(main)) {
            delete main;
            return result;
        }
    } else if (main) {
        main->show();
    }
    result.mainWindow = main;
    return result;
}

int RunProgram(QApplication &app, const StartupParts &parts)
{
    const StartupResult r = StartProgram(parts);
    if (!r.mainWindow)
        return 1;
    const int rc = app.exec();
    // The main window outlives the event loop and is deleted only after exec returns.
    delete r.mainWindow;
    return rc;
}
