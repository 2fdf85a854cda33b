/*
 * Reads and writes the [DBconn] section of a config file as DbSettings, and checks whether such
 * settings open a connection. load() fills each field from the file and keeps the DbSettings
 * default where a key is absent. save() hands the settings to DatabaseCreator::writeConfig. test()
 * opens a throwaway named connection and closes it again.
 */
#include "ConnectionSettings.h"

#include "DatabaseCreator.h"
#include "platform/Config.h"
#include "platform/Messages.h"

#include <QFileInfo>

namespace ConnectionSettings {
DbSettings load(const QString &configPath)
{
    Config cfg(configPath);
    const QString section = QStringLiteral("DBconn");
    DbSettings s;
    s.baseDir = QFileInfo(configPath).absolutePath();
    // The driver text passes through backendFromName and then backendName, so s.driver ends up
    // holding the spelling backendName gives for that backend rather than the raw text from the
    // file.
    s.driver = SqlDialect::backendName(SqlDialect::backendFromName(cfg.readString(section, QStringLiteral("driver"), s.driver)));
    s.server = cfg.readString(section, QStringLiteral("server"), s.server);
    s.database = cfg.readString(section, QStringLiteral("Database"), s.database);
    // No default here. writeConfig stores the password through SavePass, and GetPass is applied to
    // what is read back.
    s.password = GetPass(cfg.readString(section, QStringLiteral("password")));
    return s;
}

bool save(const QString &configPath, const DbSettings &settings) { return DatabaseCreator::writeConfig(configPath, settings); }

bool test(const DbSettings &settings, QString *error, int timeoutSeconds)
{
    // A copy of the settings, so the caller's settings keep their own timeout.
    DbSettings s = settings;
    s.timeoutSeconds = timeoutSeconds;
    const QString name = QStringLiteral("qelconn_test");
    const bool ok = Database::open(name, s, error);
    // Closed by name whether or not open succeeded, so the test name is free for the next call.
    Database::close(name);
    return ok;
}
} // namespace ConnectionSettings
