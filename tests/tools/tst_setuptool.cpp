/*
 * Tests the tool that creates the program's database. This covers DatabaseCreator's schema and
 * seed rows, DemoData's demo rows written through BatchInserter, forced runs that build a new
 * database under a temporary name and must leave the old one alone when they fail, the
 * command-line parser and runner, and the written Config.ini. Each test makes a Target, which owns
 * a temporary folder and SetupOptions, runs the creator, then opens a connection named check to
 * count rows. On PostgreSQL the Target drops its database and anything named after it when it
 * goes. The SQLite schema script is the reference for tables, columns and indexes on every
 * backend, and tests that need the built Qelsetup program skip when it is absent.
 */
#include "platform/Config.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "support/TestSupport.h"
#include "tools/BatchInserter.h"
#include "tools/ConnectionSettings.h"
#include "tools/DatabaseCreator.h"
#include "tools/DemoData.h"
#include "tools/SchemaSetup.h"
#include "tools/SetupCommandLine.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTest>
#include <QTextStream>

#include <cmath>
#include <csignal>

#include <sys/resource.h>

using namespace TestSupport;

namespace {
// Tables whose rows carry F_cltID. demoDataIsConsistent checks that each has rows and that none
// names a missing customer.
const QStringList kLinkedTables = {"t_linkman", "t_LXrec",   "t_BJrec", "t_HTrec",  "t_XSrec", "t_HFrec",
                                   "t_TSrec",   "t_GooDrec", "t_TXrec", "LdCltRec", "t_CJrec"};

// A database the test makes with the setup tool: an SQLite file in a
// temporary folder, or a database on the PostgreSQL test server that is
// dropped at the end.
struct Target
{
    // The settings start as SQLite. For PostgreSQL, psqlTestServer clears baseDir and database, so
    // both are set again afterwards. The serial keeps the names of two Targets in one process
    // apart. The fixed today makes date-based demo codes the same on every run.
    explicit Target(Backend backend)
    {
        options.settings.baseDir = dir.path();
        options.settings.database = QStringLiteral("Setup");
        options.today = QDate(2026, 3, 15);
        if (backend == Backend::Psql) {
            psqlTestServer(&options.settings);
            options.settings.baseDir = dir.path();
            static int serial = 0;
            options.settings.database = QStringLiteral("kelmor_setup%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        }
    }
    // The check connection is closed before any drop. Leftovers are gathered before the main name
    // is added, so every server database named after this one, such as a temporary name_new_...,
    // is dropped too; drop errors are ignored.
    ~Target()
    {
        Database::close(QStringLiteral("check"));
        if (options.settings.backend() != Backend::Sqlite) {
            QStringList names = leftovers();
            names.append(options.settings.database);
            for (const QString &name : names) {
                DbSettings s = admin();
                s.database = name;
                QString ignored;
                DatabaseCreator::dropServerDatabase(s, &ignored);
            }
        }
    }
    // The test server's own login, whatever login the test runs the tool with.
    DbSettings admin() const
    {
        // Copies the options, then restores the test server's own login and password while keeping
        // the database name. This lets a test that runs the tool under another role still act as
        // the server administrator.
        DbSettings s = options.settings;
        psqlTestServer(&s);
        s.database = options.settings.database;
        return s;
    }
    // What runs of the tool left beside the database: <file>.new and its
    // journals, or server databases named after it.
    QStringList leftovers() const
    {
        // For SQLite, leftovers are entries beside the file whose names start with the file's name
        // and contain .new, such as the file plus .new and .new-journal. Hidden entries are
        // included.
        if (options.settings.backend() == Backend::Sqlite) {
            const QFileInfo file(options.settings.sqliteFile());
            return file.dir()
                .entryList({file.fileName() + "*"}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                .filter(QRegularExpression("\\.new"));
        }
        QStringList out;
        const QString conn = QStringLiteral("leftovers");
        {
            QString error;
            // On the server, any database whose name is the target name plus an underscore and
            // more counts as a leftover. The query lives in an inner scope so it is destroyed
            // before the connection closes.
            if (!Database::openRaw(conn, DatabaseCreator::maintenanceSettings(admin()), &error))
                qWarning("cannot open the server: %s", qPrintable(error));
            QSqlQuery q(Database::connection(conn));
            q.exec("select datname from pg_database");
            while (q.next())
                if (q.value(0).toString().startsWith(options.settings.database + "_"))
                    out.append(q.value(0).toString());
        }
        Database::close(conn);
        // The list is sorted so tests can compare it with a fixed, ordered list.
        out.sort();
        return out;
    }
    QByteArray fileBytes() const
    {
        QFile f(options.settings.sqliteFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // With an error pointer, the caller gets the message and nothing is logged. Without one, a
    // failure is logged, so QVERIFY(t.create()) still shows why.
    bool create(QString *error = nullptr)
    {
        QString e;
        const bool ok = DatabaseCreator(options).run(&e);
        if (error)
            *error = e;
        else if (!ok)
            qWarning("setup failed: %s", qPrintable(e));
        return ok;
    }
    // Returns the check connection whether or not it opened, so callers check isOpen themselves.
    QSqlDatabase open()
    {
        QString error;
        if (!Database::open(QStringLiteral("check"), options.settings, &error))
            qWarning("cannot open: %s", qPrintable(error));
        return Database::connection(QStringLiteral("check"));
    }
    // Returns -1 for a failed query or one without rows, which never equals an expected count.
    int count(const QString &sql, const QVariantMap &params = {})
    {
        QSqlQuery q(Database::connection(QStringLiteral("check")));
        if (!Sql::exec(q, sql, params) || !q.next()) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            return -1;
        }
        return q.value(0).toInt();
    }
    QTemporaryDir dir;
    SetupOptions options;
};

// table -> its columns, all in lower case, as the driver reports them
QMap<QString, QStringList> columnsOf(const QSqlDatabase &db)
{
    // Each table is read with where 1=0, so only its field names come back and no rows. Tables
    // whose select fails are skipped, and names are lower-cased because backends report case
    // differently.
    QMap<QString, QStringList> out;
    for (const QString &table : db.tables(QSql::Tables)) {
        // the search index's FTS5 tables are SQLite's way of indexing columns
        // that the other backends index in place
        if (table.startsWith(QLatin1String("sqlite_")) || table.startsWith(QLatin1String("search_")))
            continue;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("select * from %1 where 1=0").arg(table)))
            continue;
        QStringList cols;
        for (int i = 0; i < q.record().count(); ++i)
            cols.append(q.record().fieldName(i).toLower());
        out.insert(table.toLower(), cols);
    }
    return out;
}

// The reference: the SQLite schema script in a database of its own.
QMap<QString, QStringList> referenceColumns()
{
    // The schema runs in an in-memory SQLite database under its own connection name, one statement
    // at a time, with errors ignored. The inner scope releases the QSqlDatabase handle before
    // removeDatabase, which Qt expects when removing a connection.
    const QString name = QStringLiteral("reference");
    QMap<QString, QStringList> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        db.open();
        for (const QString &s : Sql::splitStatements(SchemaSetup::schemaScript(Backend::Sqlite)))
            QSqlQuery(db).exec(s);
        out = columnsOf(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// The indexes of the schema in an open database, in lower case.
QStringList indexesOf(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Only indexes named ix_ are listed. The ! escapes the underscore, which LIKE would otherwise
    // match as any character, so primary-key and automatic indexes drop out.
    if (!q.exec(
            Database::dialectOf(db).backend() == Backend::Psql
                ? QStringLiteral(
                    "select indexname from pg_indexes where schemaname = current_schema() and indexname like 'ix!_%' escape '!'")
                : QStringLiteral("select name from sqlite_master where type = 'index' and name like 'ix!_%' escape '!'")))
        qWarning("%s", qPrintable(q.lastError().text()));
    QStringList indexes;
    while (q.next())
        indexes.append(q.value(0).toString().toLower());
    indexes.sort();
    return indexes;
}

// The rows of a table as text, ordered by key, alike on every backend: a date
// as yyyy-MM-dd (with the time when it has one), a number by its value.
QStringList rowsOf(const QSqlDatabase &db, const QString &table, const QStringList &columns)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Rows are ordered by F_ID, so two backends' lists can be compared position by position.
    if (!q.exec(QStringLiteral("select %1 from %2 order by F_ID").arg(columns.join(','), table)))
        qWarning("%s: %s", qPrintable(table), qPrintable(q.lastError().text()));
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull()) {
                cells.append(QStringLiteral("<null>"));
            } else if (v.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = v.toDateTime();
                cells.append(dt.toString(dt.time() == QTime(0, 0) ? "yyyy-MM-dd" : "yyyy-MM-dd hh:mm:ss"));
            } else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
                cells.append(v.toString());
            } else {
                cells.append(QString::number(v.toDouble(), 'g', 17));
            }
        }
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

// The columns of a table, from the SQLite schema script.
QStringList columnsOfTable(const QString &table)
{
    // The function-local static builds the reference database once per test run.
    static const auto all = referenceColumns();
    return all.value(table.toLower());
}

// The indexes of the schema script, of the given tables only when they are named.
QStringList referenceIndexes(const QStringList &tables = {})
{
    QStringList out;
    // Captures the index name and its table. The optional UNIQUE lets the unique customer number
    // index count as well.
    static const QRegularExpression re(QStringLiteral(R"(CREATE (?:UNIQUE )?INDEX (\w+) ON (\w+))"));
    auto it = re.globalMatch(SchemaSetup::schemaScript(Backend::Sqlite));
    while (it.hasNext()) {
        const auto m = it.next();
        // An empty table list means every index. Table names are compared without regard to case.
        if (tables.isEmpty() || tables.contains(m.captured(2), Qt::CaseInsensitive))
            out.append(m.captured(1).toLower());
    }
    out.sort();
    return out;
}

// The indexes the schema script makes on the database's backend: SQLite's,
// and on PostgreSQL the planner's statistics of the list's usual condition.
QStringList referenceIndexesOn(const QSqlDatabase &db)
{
    QStringList out = referenceIndexes();
    // PostgreSQL carries one more index, ix_client_inuse, which the SQLite script does not make,
    // so it is added and the list is sorted again.
    if (Database::dialectOf(db).backend() == Backend::Psql) {
        out.append(QStringLiteral("ix_client_inuse"));
        out.sort();
    }
    return out;
}

QString setupProgram()
{
    // Empty when KELMOR_BIN_DIR is unset or holds no Qelsetup; callers then skip.
    const QString exe = QDir(qEnvironmentVariable("KELMOR_BIN_DIR")).filePath("Qelsetup");
    return QFile::exists(exe) ? exe : QString();
}

// The command line that makes the built tool work on the same database.
QStringList toolArguments(const SetupOptions &o)
{
    // Mirrors SetupOptions as command-line flags. The server and password are added only for
    // non-SQLite backends, and --demo is always given, so the built tool loads exactly the
    // requested number of customers.
    QStringList args{"--driver", o.settings.driver, "--database", o.settings.database, "--dir", o.settings.baseDir};
    if (o.settings.backend() != Backend::Sqlite)
        args << "--server" << o.settings.server << "--password" << o.settings.password;
    if (o.force)
        args << "--force";
    args << "--demo" << QString::number(o.demoCustomers);
    return args;
}
} // namespace

class TestSetupTool : public QObject
{
    Q_OBJECT
private slots:
    void createsEveryTableColumnAndSeedRow_data() { addBackendRows(); }
    void createsEveryTableColumnAndSeedRow()
    {
        KELMOR_FETCH_BACKEND(backend);
        Target t(backend);
        QVERIFY(t.create());
        QSqlDatabase db = t.open();
        QVERIFY(db.isOpen());

        const auto reference = referenceColumns();
        // The reference has 27 tables. The keys must match exactly, and each table's columns must
        // match in order.
        QCOMPARE(reference.size(), 27);
        const auto actual = columnsOf(db);
        QCOMPARE(actual.keys(), reference.keys());
        for (auto it = reference.cbegin(); it != reference.cend(); ++it)
            QCOMPARE(actual.value(it.key()), it.value());

        // the indexes, the unique customer number among them
        QCOMPARE(indexesOf(db), referenceIndexesOn(db));

        // seed rows
        QCOMPARE(t.count("select count(*) from SysInfo"), 1);
        // Seed rows: 56 Limits codes, all distinct and between 101 and 906 with both ends present,
        // and a single operator 000 with an empty password.
        QCOMPARE(t.count("select count(*) from KeyValue"), 15);
        QCOMPARE(t.count("select count(*) from Limits"), 56);
        QCOMPARE(t.count("select count(distinct F_Code) from Limits where F_Code >= '101' and F_Code <= '906'"), 56);
        QCOMPARE(t.count("select count(*) from Limits where F_Code in ('101','906')"), 2);
        QCOMPARE(t.count("select count(*) from OperList where F_Code = '000' and COALESCE(F_PassWord,'') = ''"), 1);
        QCOMPARE(t.count("select count(*) from OperList"), 1);
        QCOMPARE(t.count("select count(*) from cfg_import where F_tablename = 't_client' and F_iFlag = 1"), 29);
        QCOMPARE(t.count("select count(*) from t_code where F_type = 'unit'"), 9);
        QVERIFY(t.count("select count(distinct F_type) from t_code") >= 18);
        QCOMPARE(t.count("select count(*) from t_treecode where F_flag = 'hangyetype'"), 23);
        // The text is passed as a bound parameter, so its backslashes reach the database exactly
        // as the C++ literal produces them.
        QCOMPARE(
            t.count("select count(*) from t_treecode where F_likecode = :p", {{"p", QStringLiteral("\\\\制造业\\电子设备")}}), 1);
        QCOMPARE(t.count("select count(*) from t_client"), 0);
        QCOMPARE(t.count("select count(*) from KeyValue where F_Value = :v", {{"v", QStringLiteral("客户级别")}}), 1);
    }

    // Checks that every BOOLEAN column of the SQLite script becomes a smallint on PostgreSQL and
    // that no other column does. The script's lines are scanned, remembering the table of the last
    // CREATE TABLE seen.
    void serverTypesAndLimits()
    {
        if (!backendUnavailable(Backend::Psql).isEmpty())
            QSKIP("no PostgreSQL test server");
        Target t(Backend::Psql);
        QVERIFY(t.create());
        QSqlDatabase db = t.open();
        // smallint is used for the yes/no columns and nothing else
        QSqlQuery q(db);
        QVERIFY(q.exec("select table_name, column_name from information_schema.columns "
                       "where table_schema = current_schema() and data_type = 'smallint' order by 1, 2"));
        QStringList smallints;
        while (q.next())
            smallints.append(q.value(0).toString() + "." + q.value(1).toString());
        QStringList bits;
        static const QRegularExpression table(QStringLiteral(R"(CREATE TABLE (\w+))")),
            bit(QStringLiteral(R"(^\s+(\w+) BOOLEAN)"));
        QString current;
        for (const QString &line : SchemaSetup::schemaScript(Backend::Sqlite).split('\n')) {
            if (const auto m = table.match(line); m.hasMatch())
                current = m.captured(1).toLower();
            if (const auto m = bit.match(line); m.hasMatch())
                bits.append(current + "." + m.captured(1).toLower());
        }
        bits.sort();
        smallints.sort();
        QCOMPARE(smallints, bits);

        // over-long text is refused, not cut
        QString error;
        // 100 characters fit F_name and 101 are refused, and 51 are refused for F_Code. The count
        // of 1 confirms that the refused inserts left no row.
        QVERIFY(
            Sql::execOn(db, "insert into t_client(F_cltID, F_name) values(1, :n)", {{"n", QString(100, QChar(u'客'))}}, &error));
        QVERIFY(
            !Sql::execOn(db, "insert into t_client(F_cltID, F_name) values(2, :n)", {{"n", QString(101, QChar(u'客'))}}, &error));
        QVERIFY(!Sql::execOn(db, "insert into OperList(F_Code) values(:c)", {{"c", QString(51, 'x')}}, &error));
        QCOMPARE(t.count("select count(*) from t_client"), 1);
        // text compares without regard to case, everywhere
        QVERIFY(Sql::execOn(db, "insert into t_goods(F_code, F_name) values('A01', 'Pen')"));
        // Equality, like and in all match text without regard to case.
        QCOMPARE(t.count("select count(*) from t_goods where F_name = 'PEN' and F_code like 'a%'"), 1);
        QCOMPARE(t.count("select count(*) from t_goods where F_name in ('pEn')"), 1);
        // the unique customer number leaves 0 (not yet numbered) free
        QVERIFY(!Sql::execOn(db, "insert into t_client(F_cltID) values(1)"));
        QVERIFY(Sql::execOn(db, "insert into t_client(F_cltID) values(0)"));
        QVERIFY(Sql::execOn(db, "insert into t_client(F_cltID) values(0)"));
    }

    void demoDataIsConsistent_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("customers");
        QTest::newRow("sqlite") << "sqlite" << 400;
        QTest::newRow("psql") << "psql" << 150;
    }
    void demoDataIsConsistent()
    {
        KELMOR_FETCH_BACKEND(backend);
        QFETCH(int, customers);
        Target t(backend);
        t.options.demoCustomers = customers;
        QVERIFY(t.create());
        QVERIFY(t.open().isOpen());
        const int n = customers;
        const QDate today = t.options.today;

        // the indexes put aside for the load are all back
        QCOMPARE(indexesOf(Database::connection("check")), referenceIndexesOn(Database::connection("check")));
        QString refused;
        QVERIFY(!Sql::execOn(Database::connection("check"), "insert into t_client(F_cltID) values(:n)", {{"n", n}}, &refused));
        QVERIFY2(Sql::isUniqueViolation(refused), qPrintable(refused));

        // customers numbered 1..N with unique dated codes
        QCOMPARE(t.count("select count(*) from t_client"), n);
        QCOMPARE(t.count("select min(F_cltID) from t_client"), 1);
        QCOMPARE(t.count("select max(F_cltID) from t_client"), n);
        QCOMPARE(t.count("select count(distinct F_cltID) from t_client"), n);
        QCOMPARE(t.count("select count(distinct F_code) from t_client"), n);
        QSqlQuery q(Database::connection("check"));
        QVERIFY(q.exec("select F_code, F_editdate, F_name, F_province, F_city, F_address from t_client"));
        while (q.next()) {
            const QString code = q.value(0).toString();
            // Each code has 11 digits. Its first eight are a yyyyMMdd date within the two years up
            // to today, and that date must equal the customer's F_editdate.
            QVERIFY2(QRegularExpression("^\\d{11}$").match(code).hasMatch(), qPrintable(code));
            const QDate d = QDate::fromString(code.left(8), "yyyyMMdd");
            QVERIFY(d.isValid() && d <= today && d > today.addYears(-2));
            QCOMPARE(Format::plainText(q.value(1)).left(10), d.toString("yyyy-MM-dd"));
            QVERIFY(!q.value(2).toString().isEmpty());
            // the address lies in the customer's province and city
            QVERIFY2(q.value(5).toString().contains(q.value(4).toString()), qPrintable(q.value(5).toString()));
            QVERIFY(q.value(5).toString().startsWith(q.value(3).toString()));
        }
        // reference values come from the code lists, the tree and the employees
        QCOMPARE(
            t.count(
                "select count(*) from t_client where F_province not in (select F_name from t_code where F_type = 'province')"),
            0);
        QCOMPARE(
            t.count("select count(*) from t_client where F_type not in (select F_name from t_code where F_type = 'clttype')"), 0);
        QCOMPARE(
            t.count(
                "select count(*) from t_client where F_hangye not in (select F_likecode from t_treecode where F_flag = 'hangyetype')"),
            0);
        QCOMPARE(
            t.count(
                "select count(*) from t_client where F_empName not in (select F_name from t_employee where COALESCE(F_flag,0) = 0)"),
            0);
        QVERIFY(t.count("select count(distinct F_empName) from t_client") > 3);
        QVERIFY(t.count("select count(distinct F_hangye) from t_client") > 5);
        const int stopped = t.count("select count(*) from t_client where COALESCE(F_useFlag,0) = 1");
        // Some customers, but fewer than a quarter, are marked stopped. For 400 customers that
        // means between 1 and 99.
        QVERIFY(stopped > 0 && stopped < n / 4);
        // empty optional dates are the sentinel, never NULL
        QCOMPARE(t.count("select count(*) from t_client where F_RQ2 is null or F_RQ3 is null"), 0);
        QVERIFY(t.count("select count(*) from t_client where F_RQ2 = '1900-08-14'") > 0);
        QVERIFY(t.count("select count(*) from t_linkman where F_birthday = '1900-08-14'") > 0);

        // every linked row names a customer
        for (const QString &table : kLinkedTables) {
            QVERIFY2(t.count(QString("select count(*) from %1").arg(table)) > 0, qPrintable(table));
            QCOMPARE(t.count(QString("select count(*) from %1 where F_cltID not in (select F_cltID from t_client)").arg(table)),
                     0);
        }
        // one main contact per customer, copied into the customer
        QCOMPARE(
            t.count(
                "select count(*) from t_client c where (select count(*) from t_linkman l where l.F_cltID = c.F_cltID and l.F_IFkey = 1) <> 1"),
            0);
        QCOMPARE(t.count("select count(*) from t_client c, t_linkman l where l.F_cltID = c.F_cltID and l.F_IFkey = 1 "
                         "and (c.F_LXRname <> l.F_name or c.F_LXRphone <> l.F_officePhone or c.F_LXRdept <> l.F_dept)"),
                 0);

        // sales bills: numbered per day, lines that add up
        QCOMPARE(
            t.count("select count(*) from t_XSdetail d where not exists (select 1 from t_XSrec x where x.F_code = d.F_code)"), 0);
        QCOMPARE(
            t.count("select count(*) from t_XSrec x where not exists (select 1 from t_XSdetail d where d.F_code = x.F_code)"), 0);
        // Bill codes are unique, and each bill's total must equal the sum of its lines to within
        // 0.0001.
        QCOMPARE(t.count("select count(*) from t_XSrec"), t.count("select count(distinct F_code) from t_XSrec"));
        QCOMPARE(
            t.count(
                "select count(*) from t_XSrec x where abs(x.F_totalPrice - (select sum(d.F_totalPrice) from t_XSdetail d where d.F_code = x.F_code)) > 0.0001"),
            0);
        QVERIFY(q.exec("select F_code, F_date from t_XSrec"));
        while (q.next()) {
            const QString code = q.value(0).toString();
            // A code is XS, then the bill's date as yyyyMMdd, then three more digits. For example,
            // a bill dated 2025-11-03 starts with XS20251103.
            QCOMPARE(code.left(10),
                     "XS" + QDate::fromString(Format::plainText(q.value(1)).left(10), "yyyy-MM-dd").toString("yyyyMMdd"));
            QVERIFY(QRegularExpression("^XS\\d{11}$").match(code).hasMatch());
        }
        QVERIFY(q.exec("select F_price, F_amount, F_rate, F_totalPrice, F_GDcode from t_XSdetail"));
        while (q.next()) {
            // Each line's total must be price × amount × rate rounded to four decimals. For
            // example, 12.5 × 3 × 0.95 gives 35.625.
            const double expected =
                std::nearbyint(q.value(0).toDouble() * q.value(1).toDouble() * q.value(2).toDouble() * 10000) / 10000;
            QVERIFY(std::abs(q.value(3).toDouble() - expected) < 1e-6);
        }
        QCOMPARE(t.count("select count(*) from t_XSdetail where F_GDcode not in (select F_code from t_goods)"), 0);
        QCOMPARE(t.count("select count(*) from t_CJrec"), t.count("select count(*) from t_XSrec"));

        // goods and employees numbered 000001.. and 001..
        const int goods = t.count("select count(*) from t_goods");
        QVERIFY(goods > 50);
        QCOMPARE(t.count("select count(distinct F_code) from t_goods"), goods);
        // Goods are numbered with six zero-padded digits, so with 73 goods both 000001 and 000073
        // must exist and the count is 2.
        QCOMPARE(t.count("select count(*) from t_goods where F_code in ('000001', :last)",
                         {{"last", QString("%1").arg(goods, 6, 10, QChar('0'))}}),
                 2);
        QCOMPARE(t.count("select count(*) from t_goods where F_type not in (select F_name from t_code where F_type = 'gdtype')"),
                 0);
        QCOMPARE(t.count("select count(*) from t_goods where F_unit not in (select F_name from t_code where F_type = 'unit')"),
                 0);
        const int employees = t.count("select count(*) from t_employee");
        // Employees follow the same rule with three digits, so the first is 001 and the last is
        // the count padded to three digits.
        QCOMPARE(t.count("select count(*) from t_employee where F_code in ('001', :last)",
                         {{"last", QString("%1").arg(employees, 3, 10, QChar('0'))}}),
                 2);
        // reminders around the day, activities within the two years
        QCOMPARE(
            t.count("select count(*) from t_LXrec where F_date > :d or F_date < :f", {{"d", today}, {"f", today.addYears(-2)}}),
            0);
        QVERIFY(t.count("select count(*) from t_TXrec where F_AwokeDate >= :d", {{"d", today}}) > 0);
    }

    // What the demo data looks like is pinned: a change to how values are
    // drawn or written shows up here. Change the digest only when the data
    // is meant to change.
    void demoDataIsAsItWas()
    {
        // A fixed seed and customer count make the demo data repeatable. Each demo table's rows,
        // as rowsOf prints them, are joined with newlines and fed to SHA-1 with a separator after
        // each table. Both the row total and the digest are pinned.
        Target t(Backend::Sqlite);
        t.options.demoCustomers = 200;
        t.options.seed = 20260101;
        QVERIFY(t.create());
        QSqlDatabase db = t.open();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        int rows = 0;
        for (const QString &table : DemoData::tables()) {
            const QStringList all = rowsOf(db, table, columnsOfTable(table));
            rows += all.size();
            hash.addData(all.join(QLatin1Char('\n')).toUtf8());
            hash.addData("\n--\n");
        }
        QCOMPARE(rows, 2384);
        QCOMPARE(hash.result().toHex(), QByteArray("7c9995b0e47973c6c8899a38f624b368b992b457"));
    }

    // The same seed and day give the same rows on PostgreSQL as on SQLite.
    void demoDataIsTheSameOnEveryBackend()
    {
        if (!backendUnavailable(Backend::Psql).isEmpty())
            QSKIP("no PostgreSQL test server");
        // Both databases get the same seed and customer count. Every demo table is then compared
        // row by row, using the text form from rowsOf that is the same on both backends.
        Target lite(Backend::Sqlite), server(Backend::Psql);
        for (Target *t : {&lite, &server}) {
            t->options.demoCustomers = 120;
            t->options.seed = 99;
            QVERIFY(t->create());
        }
        // The scope guard closes both named connections on every way out, including the early
        // return of a failed QVERIFY.
        const auto close = qScopeGuard([] {
            Database::close("lite");
            Database::close("server");
        });
        QString error;
        QVERIFY2(Database::open("lite", lite.options.settings, &error), qPrintable(error));
        QVERIFY2(Database::open("server", server.options.settings, &error), qPrintable(error));
        for (const QString &table : DemoData::tables()) {
            const QStringList columns = columnsOfTable(table);
            QVERIFY2(!columns.isEmpty(), qPrintable(table));
            const QStringList a = rowsOf(Database::connection("lite"), table, columns);
            const QStringList b = rowsOf(Database::connection("server"), table, columns);
            QVERIFY2(!a.isEmpty(), qPrintable(table));
            QCOMPARE(b.size(), a.size());
            for (int i = 0; i < a.size(); ++i)
                QCOMPARE(b.at(i), a.at(i));
        }
    }

    // Rows of every kind of value, over several full statements and a part
    // of one, read back as they went in.
    void batchInserterKeepsEveryValue_data() { addBackendRows(); }
    void batchInserterKeepsEveryValue()
    {
        KELMOR_FETCH_BACKEND(backend);
        Target t(backend);
        QVERIFY(t.create());
        QSqlDatabase db = t.open();
        // n is two full statements plus 3 rows, so the final flush writes a partly filled
        // statement. With 100 rows per statement, n is 203.
        BatchInserter ins(db, "t_goods", {"F_code", "F_name", "F_price", "F_Flag", "F_memo1"});
        const int n = ins.rowsPerStatement() * 2 + 3;
        // Names hold a quote, a backslash, a newline, a tab and non-Latin text, so every kind of
        // quoting is exercised.
        auto name = [](int i) { return QStringLiteral("货品 \"%1\" \\ 第%1行\n\t下一行").arg(i); };
        auto price = [](int i) { return i / 7.0 + 0.1; };
        for (int i = 0; i < n; ++i) {
            const QByteArray code = QByteArray::number(i).rightJustified(6, '0');
            const QByteArray text = name(i).toUtf8();
            // memo: NULL, '' or text
            const Cell memo = i % 3 == 0 ? Cell() : i % 3 == 1 ? Cell("") : Cell("备注");
            bool ok;
            if (i % 5 == 0)
                ok = ins.addValues({QString::fromLatin1(code), name(i), price(i), i % 2,
                                    i % 3 == 0 ? QVariant(QString()) : QVariant(i % 3 == 1 ? QString("") : QString("备注"))});
            else
                ok = ins.add({code, text, price(i), i % 2, memo});
            QVERIFY2(ok, qPrintable(ins.error()));
        }
        QVERIFY2(ins.flush(), qPrintable(ins.error()));
        QCOMPARE(ins.rowsWritten(), qint64(n));

        QSqlQuery q(db);
        QVERIFY(q.exec("select F_code, F_name, F_price, F_Flag, F_memo1 from t_goods order by F_ID"));
        int i = 0;
        for (; q.next(); ++i) {
            QCOMPARE(q.value(0).toString(), QString::number(i).rightJustified(6, '0'));
            QCOMPARE(q.value(1).toString(), name(i));
            // Prices are compared exactly, so the stored double must read back bit for bit.
            QCOMPARE(q.value(2).toDouble(), price(i));
            QCOMPARE(q.value(3).toInt(), i % 2);
            QCOMPARE(q.value(4).isNull(), i % 3 == 0);
            QCOMPARE(q.value(4).toString(), QString(i % 3 == 2 ? "备注" : ""));
        }
        QCOMPARE(i, n);

        // a row of the wrong size, and a row the database refuses
        QVERIFY(!ins.add({"x"}));
        QVERIFY(ins.error().contains("t_goods"));
        BatchInserter clients(db, "t_client", {"F_cltID", "F_name"});
        // Both rows with customer number 7 are accepted into the buffer. The flush then fails as a
        // unique violation, and the count of 0 shows that the failed statement wrote no row.
        QVERIFY(clients.add({7, "甲"}) && clients.add({7, "乙"}));
        QVERIFY(!clients.flush());
        QVERIFY2(clients.error().contains("t_client") && Sql::isUniqueViolation(clients.error()), qPrintable(clients.error()));
        QCOMPARE(t.count("select count(*) from t_client"), 0);
    }

    void demoDataIsDeterministic()
    {
        // The fingerprint joins the customers' fields and the bills in key order. An empty string
        // marks a failed create, which the first QVERIFY catches. The same seed must give the same
        // text, and another seed different text.
        auto fingerprint = [](quint32 seed) {
            Target t(Backend::Sqlite);
            t.options.demoCustomers = 60;
            t.options.seed = seed;
            if (!t.create())
                return QString();
            t.open();
            QString all;
            QSqlQuery q(Database::connection("check"));
            q.exec("select F_code, F_name, F_empName, F_LXRname from t_client order by F_cltID");
            while (q.next())
                all += q.value(0).toString() + q.value(1).toString() + q.value(2).toString() + q.value(3).toString();
            q.exec("select F_code, F_totalPrice from t_XSrec order by F_ID");
            while (q.next())
                all += q.value(0).toString() + q.value(1).toString();
            return all;
        };
        const QString a = fingerprint(7);
        QVERIFY(!a.isEmpty());
        QCOMPARE(fingerprint(7), a);
        QVERIFY(fingerprint(8) != a);
    }

    // A run on an existing database that is stopped, or that fails when the
    // indexes put aside for the load are made again, leaves it as it was:
    // its rows and its indexes.
    void failedDemoDataLeavesTheDatabaseAsItWas_data()
    {
        // 2 backends × 3 ways gives 6 rows.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("way");
        for (const char *backend : {"sqlite", "psql"})
            for (const char *way : {"stopped", "stopped at the indexes", "customer number taken"})
                QTest::addRow("%s, %s", backend, way) << backend << way;
    }
    void failedDemoDataLeavesTheDatabaseAsItWas()
    {
        KELMOR_FETCH_BACKEND(backend);
        QFETCH(QString, way);
        const bool stop = way == "stopped";
        const bool stopAtIndexes = way == "stopped at the indexes";
        Target t(backend);
        QVERIFY(t.create());
        QSqlDatabase db = t.open();
        QVERIFY(db.isOpen());
        // a customer of its own: numbered by hand with a number the demo data
        // also uses, or not numbered yet
        const int number = stop || stopAtIndexes ? 0 : 250;
        QVERIFY(Sql::execOn(db, "insert into t_client(F_cltID, F_code, F_name) values(:n, 'X1', 'kept')", {{"n", number}}));
        QMap<QString, int> before;
        for (const QString &table : DemoData::tables())
            before[table] = t.count(QString("select count(*) from %1").arg(table));

        DemoData::Options o;
        o.customers = stop ? 1200 : 400;
        o.today = t.options.today;
        // every index of the tables the load fills is put aside (on PostgreSQL
        // the search's trigram indexes too) and made again
        QStringList onTables;
        for (const QString &table : DemoData::tables())
            onTables.append(SqlDialect::quote(table.toLower()));
        // Counts the indexes on the demo tables as the load sees them. On PostgreSQL, names ending
        // in pkey are excluded. On SQLite, sql is not null drops the automatic indexes, which have
        // no SQL text.
        const int indexesOnDemoTables = t.count(
            (Database::dialectOf(db).backend() == Backend::Psql
                 ? QStringLiteral(
                     "select count(*) from pg_indexes where schemaname = current_schema() and indexname not like '%%pkey' "
                     "and lower(tablename) in (%1)")
                 : QStringLiteral(
                     "select count(*) from sqlite_master where type = 'index' and sql is not null and lower(tbl_name) in (%1)"))
                .arg(onTables.join(QLatin1Char(','))));
        DemoData demo(db, o);
        int asked = 0;
        // stopped once rows of every kind have been written, or when some of
        // the indexes are made again
        demo.setProgress([&](int, int) { return !(stop && ++asked == 2); });
        int indexes = 0;
        demo.setIndexProgress([&](int done, int total) {
            indexes = total;
            // With stopAtIndexes, returns false halfway through. For example, a total of 12 stops
            // at 6, and a total of 7 stops at 3 through integer division.
            return !(stopAtIndexes && done == total / 2);
        });
        QString error;
        QVERIFY(!demo.generate(&error));
        // A run stopped by progress was asked twice and never reached the indexes, so indexes
        // stays 0. A run stopped at the indexes was never counted in asked, and reported every
        // index on the demo tables as its total.
        if (stop || stopAtIndexes) {
            QCOMPARE(error, DemoData::stoppedError());
            QCOMPARE(asked, stop ? 2 : 0);
            QCOMPARE(indexes, stop ? 0 : indexesOnDemoTables);
        } else {
            QVERIFY2(error.contains(QStringLiteral("演示数据生成失败")) && Sql::isUniqueViolation(error), qPrintable(error));
        }
        // Whatever the way it failed, every table keeps its count, the own customer survives and
        // all indexes are back.
        for (const QString &table : DemoData::tables())
            QCOMPARE(t.count(QString("select count(*) from %1").arg(table)), before.value(table));
        QCOMPARE(t.count("select count(*) from t_client where F_cltID = :n and F_name = 'kept'", {{"n", number}}), 1);
        QCOMPARE(indexesOf(db), referenceIndexesOn(db));
    }

    void existingDatabaseIsRefusedWithoutForce_data() { addBackendRows(); }
    void existingDatabaseIsRefusedWithoutForce()
    {
        KELMOR_FETCH_BACKEND(backend);
        Target t(backend);
        QVERIFY(t.create());
        QVERIFY(t.open().isOpen());
        QVERIFY(Sql::execOn(Database::connection("check"), "insert into t_code(F_type, F_name) values('marker', 'x')"));
        Database::close("check");

        QString error;
        // Without force, the existing database is refused with an error, targetExists reports that
        // it holds tables, and the marker row survives. With force, the marker is gone and the
        // seed rows are back.
        QVERIFY(!t.create(&error));
        QVERIFY2(error.contains(QStringLiteral("已经存在")), qPrintable(error));
        bool holdsTables = false;
        QVERIFY(DatabaseCreator(t.options).targetExists(&holdsTables, &error));
        QVERIFY(holdsTables);
        t.open();
        QCOMPARE(t.count("select count(*) from t_code where F_type = 'marker'"), 1);
        Database::close("check");

        t.options.force = true;
        QVERIFY(t.create(&error));
        t.open();
        QCOMPARE(t.count("select count(*) from t_code where F_type = 'marker'"), 0);
        QCOMPARE(t.count("select count(*) from Limits"), 56);
    }

    void failedCreationLeavesNothingBehind()
    {
        Target t(Backend::Sqlite);
        QVERIFY(t.create());
        const QString file = t.options.settings.sqliteFile();
        const QByteArray before = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // a database name the server refuses goes no further
        SetupOptions bad = t.options;
        bad.settings.driver = "psql";
        bad.settings.database = "x\"; drop database postgres; --";
        QString error;
        QVERIFY(!DatabaseCreator(bad).run(&error));
        QVERIFY(error.contains(QStringLiteral("数据库名称")));
        // a forced SQLite run that fails keeps the old file
        SetupOptions forced = t.options;
        forced.force = true;
        // A negative customer count makes the forced run fail. The old file must then be byte for
        // byte what it was, and no .new file may remain.
        forced.demoCustomers = -1;
        QVERIFY(!DatabaseCreator(forced).run(&error));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(!QFile::exists(file + ".new"));
    }

    void forcedRunReplacesTheDatabase_data() { addBackendRows(); }
    void forcedRunReplacesTheDatabase()
    {
        KELMOR_FETCH_BACKEND(backend);
        Target t(backend);
        t.options.demoCustomers = 30;
        QVERIFY(t.create());
        QVERIFY(t.open().isOpen());
        QVERIFY(Sql::execOn(Database::connection("check"), "insert into t_code(F_type, F_name) values('marker', 'x')"));

        // what a killed run leaves, and a database of the administrator's that only looks like it
        const QString name = t.options.settings.database;
        QString error;
        // SQLite gets .new and .new-journal files as a killed run would leave them. The server
        // gets one name in the tool's temporary pattern and one, _new_backup, that only looks like
        // it. Only _new_backup may remain afterwards.
        if (backend == Backend::Sqlite) {
            for (const char *suffix : {".new", ".new-journal"}) {
                QFile f(t.options.settings.sqliteFile() + suffix);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("left by a killed run");
            }
        } else {
            for (const QString &other : {name + "_new_20250101093000123", name + "_new_backup"}) {
                DbSettings s = t.admin();
                s.database = other;
                QVERIFY2(DatabaseCreator::createServerDatabase(s, &error), qPrintable(error));
            }
        }
        // the "check" session stays open: the swap sends it away

        t.options.demoCustomers = 0;
        t.options.force = true;
        QVERIFY(t.create(&error));
        QVERIFY(t.open().isOpen());
        QCOMPARE(t.count("select count(*) from t_code where F_type = 'marker'"), 0);
        QCOMPARE(t.count("select count(*) from t_client"), 0);
        QCOMPARE(t.count("select count(*) from Limits"), 56);
        QCOMPARE(t.leftovers(), backend == Backend::Sqlite ? QStringList() : QStringList{name + "_new_backup"});
    }

    // A forced run that fails after the old database exists, in ways that
    // happen: the disk fills up, the connection to the server drops, another
    // login keeps the database open.
    void failedForcedRunKeepsTheOldDatabase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("sqlite, disk full") << "sqlite"
                                           << "disk full" << QStringLiteral("演示数据生成失败");
        QTest::newRow("sqlite, folder in the way") << "sqlite"
                                                   << "folder" << QStringLiteral("无法删除上次留下的临时文件");
        QTest::newRow("psql, connection lost") << "psql"
                                               << "connection lost" << QStringLiteral("演示数据生成失败");
        QTest::newRow("psql, database in use") << "psql"
                                               << "in use" << QStringLiteral("正在被其他连接使用");
        // the operator's 停止 is one more way for a run to end early
        QTest::newRow("sqlite, stopped") << "sqlite"
                                         << "stopped" << QStringLiteral("已取消，原有数据库没有改动");
        QTest::newRow("psql, stopped") << "psql"
                                       << "stopped" << QStringLiteral("已取消，原有数据库没有改动");
        QTest::newRow("sqlite, stopped at the indexes")
            << "sqlite"
            << "stopped at the indexes" << QStringLiteral("已取消，原有数据库没有改动");
        QTest::newRow("psql, stopped at the indexes") << "psql"
                                                      << "stopped at the indexes" << QStringLiteral("已取消，原有数据库没有改动");
    }
    void failedForcedRunKeepsTheOldDatabase()
    {
        KELMOR_FETCH_BACKEND(backend);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        // The pid in the role name keeps test runs that share a server apart.
        const QString role = QStringLiteral("kelmor_setup_owner%1").arg(QCoreApplication::applicationPid());
        const QString rolePassword = QStringLiteral("owner's password");
        // the test's own session on the server's maintenance database
        DbSettings server;
        if (backend == Backend::Psql) {
            QVERIFY(psqlTestServer(&server));
            server.database = "postgres";
            QString error;
            QVERIFY2(Database::openRaw("server", server, &error), qPrintable(error));
        }
        // The guard runs when the function ends, after the inner block's Target has dropped the
        // databases the role owns. That order lets the role be dropped; the guard then closes the
        // server connection.
        const auto closeServer = qScopeGuard([&] {
            if (failure == "in use")
                Sql::execOn(Database::connection("server"), QString("drop role if exists %1").arg(role));
            Database::close("server");
        });
        if (failure == "in use") {
            // a login that owns its database but may not end an administrator's session
            QString error;
            QVERIFY2(Sql::execOn(Database::connection("server"),
                                 QString("create role %1 login createdb password %2").arg(role, SqlDialect::quote(rolePassword)),
                                 {}, &error),
                     qPrintable(error));
        }
        {
            Target t(backend);
            if (failure == "in use") {
                t.options.settings.login = role;
                t.options.settings.password = rolePassword;
            }
            t.options.demoCustomers = 30;
            QVERIFY(t.create());
            QVERIFY(t.open().isOpen());
            QVERIFY(Sql::execOn(Database::connection("check"), "insert into t_code(F_type, F_name) values('marker', 'x')"));
            Database::close("check");
            const QByteArray before = backend == Backend::Sqlite ? t.fileBytes() : QByteArray();
            const QString temp = t.options.settings.sqliteFile() + ".new";
            const QString name = t.options.settings.database;

            SetupOptions forced = t.options;
            forced.force = true;
            forced.demoCustomers = 600;
            QString error;
            if (failure == "disk full") {
                // the built tool, allowed files of 1 MB only
                const QString exe = setupProgram();
                if (exe.isEmpty())
                    QSKIP("Qelsetup not built");
                QProcess p;
                // The modifier runs in the child before the program starts. Ignoring SIGXFSZ makes
                // writes past the limit fail instead of killing the process, and the limit is 1 <<
                // 20 = 1048576 bytes per file.
                p.setChildProcessModifier([] {
                    ::signal(SIGXFSZ, SIG_IGN);
                    const rlimit limit{1 << 20, 1 << 20};
                    ::setrlimit(RLIMIT_FSIZE, &limit);
                });
                forced.demoCustomers = 3000;
                p.start(exe, toolArguments(forced));
                QVERIFY(p.waitForFinished(120000));
                // The tool must exit with code 1, and its message is read from standard error.
                QCOMPARE(p.exitCode(), 1);
                error = QString::fromUtf8(p.readAllStandardError());
            } else if (failure == "folder") {
                // A directory at the temporary .new path is something the tool cannot delete, so
                // the run fails before anything is replaced.
                QVERIFY(QDir().mkdir(temp));
                QVERIFY(!DatabaseCreator(forced).run(&error));
            } else if (failure == "connection lost") {
                // the server ends the session that fills the new database
                QStringList ended;
                DatabaseCreator creator(forced);
                // On the first demo-data progress message, the test ends every session on a
                // database named name_new_..., which is the one being filled. The non-empty check
                // makes this happen once, and exactly one session must have been ended.
                creator.setProgress([&](const QString &text, int) {
                    if (!ended.isEmpty() || !text.startsWith(QStringLiteral("正在生成演示数据：")))
                        return;
                    QSqlQuery q(Database::connection("server"));
                    Sql::exec(q, "select datname, pg_terminate_backend(pid) from pg_stat_activity where starts_with(datname, :p)",
                              {{"p", name + "_new_"}});
                    while (q.next())
                        ended.append(q.value(0).toString());
                });
                QVERIFY(!creator.run(&error));
                QCOMPARE(ended.size(), 1);
            } else if (failure == "stopped") {
                DatabaseCreator creator(forced);
                int asked = 0;
                // Stops at the very first stop request.
                creator.setStopRequest([&] { return ++asked == 1; });
                QVERIFY(!creator.run(&error));
                QCOMPARE(asked, 1);
            } else if (failure == "stopped at the indexes") {
                // 停止 once the rows are in and the indexes are being made
                DatabaseCreator creator(forced);
                bool indexing = false;
                // indexing becomes true once a progress text announces the index step and stays
                // true, so the stop request fires only after the rows are in.
                creator.setProgress(
                    [&](const QString &text, int) { indexing = indexing || text.startsWith(QStringLiteral("正在建立索引")); });
                creator.setStopRequest([&] { return indexing; });
                QVERIFY(!creator.run(&error));
                QVERIFY(indexing);
            } else if (failure == "in use") {
                // an administrator's session on the old database, which the tool's login cannot end
                QVERIFY(Database::openRaw("holder", t.admin(), &error));
                QVERIFY(!DatabaseCreator(forced).run(&error));
                QVERIFY(Sql::execOn(Database::connection("holder"), "select 1"));
                Database::close("holder");
            }
            QVERIFY2(error.contains(message), qPrintable(error));

            // the old database as it was, and nothing of the failed run beside it
            if (backend == Backend::Sqlite)
                QCOMPARE(t.fileBytes(), before);
            QVERIFY(t.open().isOpen());
            QCOMPARE(t.count("select count(*) from t_client"), 30);
            QCOMPARE(t.count("select count(*) from t_code where F_type = 'marker'"), 1);
            Database::close("check");
            if (failure == "folder") {
                QVERIFY(QFileInfo(temp).isDir());
                QVERIFY(QDir().rmdir(temp));
            }
            // After every kind of failure, nothing of the failed run remains beside the database.
            QCOMPARE(t.leftovers(), QStringList());
        }
    }

    // The built tool killed while it writes the demo data into the new database.
    void killedForcedRunKeepsTheOldDatabase_data() { addBackendRows(); }
    void killedForcedRunKeepsTheOldDatabase()
    {
        KELMOR_FETCH_BACKEND(backend);
        const QString exe = setupProgram();
        if (exe.isEmpty())
            QSKIP("Qelsetup not built");
        Target t(backend);
        t.options.demoCustomers = 40;
        QVERIFY(t.create());
        const QByteArray before = backend == Backend::Sqlite ? t.fileBytes() : QByteArray();

        SetupOptions forced = t.options;
        forced.force = true;
        // A million customers keeps the run busy writing when it is killed.
        forced.demoCustomers = 1000000;
        QProcess p;
        p.start(exe, toolArguments(forced));
        // killed once the new database has its tables and the customers are being written
        QString out;
        // Output is read until the demo-data step appears, or until 60 seconds pass without new
        // output.
        while (!out.contains(QStringLiteral("正在生成演示数据")) && p.waitForReadyRead(60000))
            out += QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("正在生成演示数据")), qPrintable(out + p.readAllStandardError()));
        p.kill();
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        // the half-made new database is there, under its temporary name only
        QCOMPARE(t.leftovers().size(), 1);

        if (backend == Backend::Sqlite)
            QCOMPARE(t.fileBytes(), before);
        QVERIFY(t.open().isOpen());
        QCOMPARE(t.count("select count(*) from t_client"), 40);
        Database::close("check");

        // the next run clears it away
        t.options.force = true;
        t.options.demoCustomers = 5;
        QVERIFY(t.create());
        QCOMPARE(t.leftovers(), QStringList());
        QVERIFY(t.open().isOpen());
        QCOMPARE(t.count("select count(*) from t_client"), 5);
    }

    // What killed runs left on the server, each with a session still open on
    // it (a killed run's connection can linger there for a while). Without
    // --force they are left: they may belong to a run still going. --force
    // ends those sessions and drops them, and only names of the tool's own
    // pattern.
    void forcedRunDropsLeftoversInUse()
    {
        if (!backendUnavailable(Backend::Psql).isEmpty())
            QSKIP("no PostgreSQL test server");
        Target t(Backend::Psql);
        const QString name = t.options.settings.database;
        // Three databases are made: _new_ with digits, _new_backup, and _old_ with digits. A
        // holder connection stays open on each.
        const QStringList left = {name + "_new_20250101093000123", name + "_new_backup", name + "_old_20250101093000123"};
        QStringList holders;
        const auto closeHolders = qScopeGuard([&] {
            for (const QString &h : holders)
                Database::close(h);
        });
        QString error;
        for (const QString &other : left) {
            DbSettings s = t.admin();
            s.database = other;
            QVERIFY2(DatabaseCreator::createServerDatabase(s, &error), qPrintable(error));
            holders.append("holder" + QString::number(holders.size()));
            QVERIFY2(Database::openRaw(holders.last(), s, &error), qPrintable(error));
        }
        const auto alive = [&](int i) { return Sql::execOn(Database::connection(holders.at(i)), "select 1"); };

        QVERIFY2(t.create(&error), qPrintable(error));
        // Without force, all three remain and their sessions still answer.
        QCOMPARE(t.leftovers(), QStringList({left.at(0), left.at(1), left.at(2)}));
        for (int i = 0; i < left.size(); ++i)
            QVERIFY(alive(i));

        t.options.force = true;
        QVERIFY2(t.create(&error), qPrintable(error));
        // With force, the two names in the tool's own pattern are dropped and their sessions
        // ended, while _new_backup and its session survive.
        QCOMPARE(t.leftovers(), QStringList{left.at(1)});
        QVERIFY(!alive(0));
        QVERIFY(alive(1));
        QVERIFY(!alive(2));
        QVERIFY(t.open().isOpen());
        QCOMPARE(t.count("select count(*) from Limits"), 56);
    }

    void existingEmptyServerDatabaseIsUsed()
    {
        if (!backendUnavailable(Backend::Psql).isEmpty())
            QSKIP("no PostgreSQL test server");
        Target t(Backend::Psql);
        QString error;
        // The database is created empty first. targetExists then reports it exists without tables,
        // and create uses it without needing force.
        QVERIFY2(DatabaseCreator::createServerDatabase(t.options.settings, &error), qPrintable(error));
        bool holdsTables = true;
        QVERIFY(DatabaseCreator(t.options).targetExists(&holdsTables, &error));
        QVERIFY(!holdsTables);
        QVERIFY(t.create(&error));
        t.open();
        QCOMPARE(t.count("select count(*) from SysInfo"), 1);
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("expected"); // driver|server|database|password|dir|demo|seed|force|config
        // Defaults: sqlite, server (Local), database Brenmoor, baseDir from the second argument
        // /base, seed 20260101, with force and write-config off.
        QTest::newRow("defaults") << QStringList{} << true << "sqlite|(Local)|Brenmoor||/base|0|20260101|0|0";
        QTest::newRow("run.sh") << QStringList{"--driver", "sqlite", "--database", "Brenmoor",
                                               "--dir",    "/x/bin", "--demo",     "5000"}
                                << true << "sqlite|(Local)|Brenmoor||/x/bin|5000|20260101|0|0";
        QTest::newRow("server") << QStringList{"--driver=psql", "--server", "db1:5433",       "--database", "crm", "--password",
                                               "p w",           "--force",  "--write-config", "--seed",     "9"}
                                << true << "psql|db1:5433|crm|p w|/base|0|9|1|1";
        QTest::newRow("bad driver") << QStringList{"--driver", "oracle"} << false << QStringLiteral("未知的数据库类型");
        QTest::newRow("bad count") << QStringList{"--demo", "-5"} << false << QStringLiteral("取值不正确");
        QTest::newRow("not a number") << QStringList{"--demo", "many"} << false << QStringLiteral("取值不正确");
        QTest::newRow("missing value") << QStringList{"--database"} << false << QStringLiteral("缺少取值");
        QTest::newRow("unknown") << QStringList{"--fast"} << false << QStringLiteral("未知的选项");
        QTest::newRow("empty name") << QStringList{"--database", " "} << false << QStringLiteral("数据库名称");
    }
    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, ok);
        QFETCH(QString, expected);
        SetupOptions o;
        bool help = false;
        QString error;
        // The parse result must match ok. On failure, only a fragment of the message is checked.
        QCOMPARE(SetupCommandLine::parse(args, "/base", &o, &help, &error), ok);
        if (!ok) {
            QVERIFY2(error.contains(expected), qPrintable(error));
            return;
        }
        // The fields are joined with | in the order given in the expected column. Booleans print
        // as 0 or 1 through QString::number.
        const QString got = QStringList{o.settings.driver,       o.settings.server,        o.settings.database,
                                        o.settings.password,     o.settings.baseDir,       QString::number(o.demoCustomers),
                                        QString::number(o.seed), QString::number(o.force), QString::number(o.writeConfig)}
                                .join('|');
        QCOMPARE(got, expected);
        QVERIFY(!help);
    }

    void commandLineRunWritesTheConfig()
    {
        QTemporaryDir dir;
        SetupOptions o;
        bool help;
        QString error;
        QVERIFY(SetupCommandLine::parse({"--dir", dir.path(), "--database", "Crm", "--demo", "20", "--write-config"}, "/none", &o,
                                        &help, &error));
        QString out, err;
        QTextStream os(&out), es(&err);
        QCOMPARE(SetupCommandLine::run(o, os, es), 0);
        QVERIFY2(out.contains(QStringLiteral("完成")), qPrintable(out));
        // the steps in their order: the customers, the indexes, the end
        const qsizetype customers = out.indexOf(QStringLiteral("正在生成演示数据：20 / 20 个客户"));
        const qsizetype indexes = out.indexOf(QStringLiteral("正在建立索引"));
        QVERIFY2(customers >= 0 && indexes > customers && out.indexOf(QStringLiteral("完成，用时")) > indexes, qPrintable(out));
        QVERIFY(QFile::exists(dir.filePath("Crm.db")));
        // the program finds the database through the Config.ini written beside it
        const DbSettings s = ConnectionSettings::load(dir.filePath("Config.ini"));
        QCOMPARE(s.driver, QString("sqlite"));
        QCOMPARE(s.database, QString("Crm"));
        // The settings loaded back from the written Config.ini reach the new database.
        QVERIFY(ConnectionSettings::test(s, &error));
        // a second run refuses
        out.clear();
        // A second run returns 1 and reports that the database exists on the error stream. Only
        // out was cleared, not err.
        QCOMPARE(SetupCommandLine::run(o, os, es), 1);
        QVERIFY(err.contains(QStringLiteral("已经存在")));
    }

    void serverPasswordIsStoredCoded()
    {
        QTemporaryDir dir;
        DbSettings s;
        s.driver = "mssql";
        s.server = "db.example:1500";
        s.database = "Brenmoor";
        // The password mixes ; } a space and non-Latin text, all of which the stored form and the
        // ODBC string must carry.
        s.password = "p;w}d 密";
        const QString cfg = dir.filePath("Config.ini");
        QVERIFY(DatabaseCreator::writeConfig(cfg, s));
        Config c(cfg);
        QCOMPARE(c.readString("DBconn", "password"), SavePass(s.password));
        // The stored value equals SavePass of the password and differs from the plain text, and
        // loading the file gives the plain text back.
        QVERIFY(c.readString("DBconn", "password") != s.password);
        // the SQL Server connection string as the program builds it from [DBconn]
        const DbSettings back = ConnectionSettings::load(cfg);
        QCOMPARE(back.password, s.password);
        QCOMPARE(back.backend(), Backend::Mssql);
        const QString odbc = back.odbcConnectionString();
        // Values are braced, and a } inside one is doubled: p;w}d becomes {p;w}}d 密}. The
        // host:port server is split into SERVER and PORT, and the login defaults to sa.
        QVERIFY2(odbc.contains("SERVER={db.example};PORT=1500;DATABASE={Brenmoor};UID={sa};PWD={p;w}}d 密};"), qPrintable(odbc));
        QVERIFY(odbc.startsWith("DRIVER="));
        QVERIFY(odbc.contains("ClientCharset=UTF-8"));
    }

    void sqlServerScriptUsesItsTypes()
    {
        // Every statement must be a CREATE TABLE or CREATE INDEX. Each column must use one of the
        // listed SQL Server types, with an optional numeric default.
        const QStringList statements = Sql::splitStatements(SchemaSetup::schemaScript(Backend::Mssql));
        QVERIFY(statements.size() > 27);
        static const QRegularExpression createTable(QStringLiteral(R"(^CREATE TABLE (\w+) \((.*)\)$)"),
                                                    QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression column(QStringLiteral(
            R"(^(\w+) (int IDENTITY\(1,1\) PRIMARY KEY|int|nvarchar\(\d+\)|nvarchar\(max\)|varchar\(\d+\)|float|money|datetime|bit|varbinary\(max\))( DEFAULT \d+)?$)"));
        const auto reference = referenceColumns();
        QMap<QString, QStringList> actual;
        for (const QString &s : statements) {
            if (s.startsWith("CREATE INDEX") || s.startsWith("CREATE UNIQUE INDEX")) {
                // No index statement may mention max, because SQL Server cannot use a max-length
                // column as an index key.
                QVERIFY(!s.contains("max"));
                continue;
            }
            const auto m = createTable.match(s);
            QVERIFY2(m.hasMatch(), qPrintable(s));
            const QString table = m.captured(1);
            QStringList cols;
            // Columns are split on a comma followed by a newline, so the comma inside
            // IDENTITY(1,1) is not split.
            for (const QString &part : m.captured(2).split(QRegularExpression(",\\s*\\n"))) {
                const auto c = column.match(part.trimmed());
                QVERIFY2(c.hasMatch(), qPrintable(table + ": " + part.trimmed()));
                // single-byte text only for the goods
                QVERIFY2(!c.captured(2).startsWith("varchar") || table == "t_goods", qPrintable(part));
                cols.append(c.captured(1).toLower());
            }
            actual.insert(table.toLower(), cols);
        }
        QCOMPARE(actual, reference);
        QVERIFY(SchemaSetup::schemaScript(Backend::Mssql)
                    .contains("CREATE UNIQUE INDEX ix_client_cltid ON t_client(F_cltID) WHERE F_cltID > 0"));
        // seed literals reach nvarchar columns as Unicode
        const QStringList all = SchemaSetup::statements(Backend::Mssql);
        // Seed text values are written as N'...' literals.
        QVERIFY(all.contains(QStringLiteral("INSERT INTO t_code(F_type,F_name) VALUES (N'unit',N'千克')")));
    }

    void unreachableServerFailsFast_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("silent");
        QTest::newRow("mssql, nothing listens") << "mssql" << false;
        QTest::newRow("psql, nothing listens") << "psql" << false;
        QTest::newRow("mssql, never answers") << "mssql" << true;
        QTest::newRow("psql, never answers") << "psql" << true;
    }
    void unreachableServerFailsFast()
    {
        QFETCH(QString, driver);
        QFETCH(bool, silent);
        // a server that takes the connection and then says nothing
        QTcpServer mute;
        if (silent)
            QVERIFY(mute.listen(QHostAddress::LocalHost));
        DbSettings s;
        s.driver = driver;
        // Nothing listens on port 1 on localhost, so that connection is refused. In the silent
        // case, the listening QTcpServer accepts the connection but never answers. The test passes
        // a timeout of 2 and requires failure within 15 seconds.
        s.server = silent ? QString("127.0.0.1:%1").arg(mute.serverPort()) : QString("127.0.0.1:1"); // nothing listens on 1
        s.database = "Brenmoor";
        QElapsedTimer timer;
        timer.start();
        QString error;
        QVERIFY(!ConnectionSettings::test(s, &error, 2));
        QVERIFY(!error.isEmpty());
        QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
        // The silent case ends after the connection test. The refused case also checks that a
        // creator run reports that it cannot connect.
        if (silent)
            return;
        SetupOptions o;
        o.settings = s;
        QVERIFY(!DatabaseCreator(o).run(&error));
        QVERIFY2(error.contains(QStringLiteral("无法连接服务器")), qPrintable(error));
    }

    void theProgramRunsFromTheCommandLine()
    {
        // as scripts/run.sh calls it on the first run
        const QString exe = setupProgram();
        if (exe.isEmpty())
            QSKIP("Qelsetup not built");
        QTemporaryDir dir;
        QProcess p;
        // Run as on a first start. It must exit with 0 and print the finish text, and default
        // settings pointed at the folder must reach the new database.
        p.start(exe, {"--driver", "sqlite", "--database", "Brenmoor", "--dir", dir.path(), "--demo", "30"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("完成")));
        DbSettings s;
        s.baseDir = dir.path();
        QString error;
        QVERIFY2(ConnectionSettings::test(s, &error), qPrintable(error));
        // A bad --demo value gives exit code 2 and the usage text on standard error.
        p.start(exe, {"--demo", "x"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("用法")));
    }
};

QTEST_GUILESS_MAIN(TestSetupTool)
#include "tst_setuptool.moc"
