#pragma once

// The demo database the window benchmarks run on: the path given as the
// first argument, KELMOR_BENCH_DB, or bench.db beside the program (which
// scripts/bench.sh makes with "Qelsetup --demo 100000"), opened as the
// program's connection.

#include "app/TdmData.h"
#include "platform/Database.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QString>

#include <cstdio>

namespace Bench {
// The database's path, empty (the reason printed) when it cannot be opened.
// The program's writes (a login is logged) fail quietly, so a run leaves the
// database as it found it; a message the program shows is printed.
//
// KELMOR_BENCH_PSQL=host:port/database (with KELMOR_BENCH_PSQL_PASSWORD for
// the login sa) takes a PostgreSQL database made with "Qelsetup --driver psql
// --demo 100000" instead; the baselines then run on libpq.
inline QString openDemoDatabase(int argc, char **argv)
{
    Messages::setHandler([](const QString &text, int) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return 2;
    });
    const QString server = qEnvironmentVariable("KELMOR_BENCH_PSQL");
    if (!server.isEmpty()) {
        DbSettings s;
        s.driver = QStringLiteral("psql");
        s.server = server.section(QLatin1Char('/'), 0, 0);
        s.database = server.section(QLatin1Char('/'), 1);
        s.password = qEnvironmentVariable("KELMOR_BENCH_PSQL_PASSWORD");
        QString error;
        if (!Database::open(TdmData::connectionName(), s, &error)) {
            std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(server), qPrintable(error));
            return {};
        }
        // the program's writes (a login is logged) fail, as on SQLite
        QSqlQuery(Database::connection(TdmData::connectionName()))
            .exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
        return QStringLiteral("PostgreSQL ") + server;
    }
    QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("KELMOR_BENCH_DB");
    if (file.isEmpty())
        file = QCoreApplication::applicationDirPath() + QStringLiteral("/bench.db");
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "no database %s (make one with: Qelsetup --demo 100000)\n", qPrintable(file));
        return {};
    }
    DbSettings s;
    s.database = QFileInfo(file).absoluteFilePath();
    QString error;
    if (!Database::open(TdmData::connectionName(), s, &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(file), qPrintable(error));
        return {};
    }
    QSqlQuery(Database::connection(TdmData::connectionName())).exec(QStringLiteral("PRAGMA query_only = ON"));
    return s.database;
}
} // namespace Bench
