/*
 * Exercises the SQL layer: named markers rewritten as positional ones, scripts split into
 * statements, LIKE escaping and quoting, transactions, row inserts and their keys, date, bit and
 * text comparison, opening a database, and server settings. Cases that have a _data slot calling
 * TestSupport::addBackendRows run once per backend, each on a fresh TestDb. The rest need no
 * database, or make their own temporary directory. Every query goes through Sql::exec with a map
 * of named values, so the rewriting tested first underlies all the later cases.
 */
#include "platform/Database.h"
#include "support/TestSupport.h"

#include <QSqlQuery>
#include <QTest>

using TestSupport::TestDb;

class TestSql : public QObject
{
    Q_OBJECT
private slots:
    void namedMarkersBecomePositional()
    {
        QStringList names;
        // Markers inside quoted literals, double-quoted names and line comments stay as written,
        // and so does the '::' cast; each real marker becomes '?' and its name is appended in
        // order with its case kept, so cltID and cltid give two entries.
        const QString sql =
            Sql::positional("select ':x', \"a:b\" from t where a = :cltID and b = :Name -- :c\n and d::text = :cltid", &names);
        QCOMPARE(names, (QStringList{"cltID", "Name", "cltid"}));
        QCOMPARE(sql, QString("select ':x', \"a:b\" from t where a = ? and b = ? -- :c\n and d::text = ?"));
    }

    void scriptsSplitOutsideLiterals()
    {
        // A semicolon inside a literal or a comment does not split; the doubled quote in 'x;y''z'
        // is read as an escaped quote; the empty statement from ';;' and the trailing newline are
        // dropped, and each statement loses its final semicolon.
        const QStringList s = Sql::splitStatements("create table a(x int);\n-- note; here\ninsert into a values('x;y''z');;\n");
        QCOMPARE(s, (QStringList{"create table a(x int)", "insert into a values('x;y''z')"}));
        // a trigger's body ends with its END, not with its first statement
        const QStringList t = Sql::splitStatements("CREATE TRIGGER t AFTER INSERT ON a BEGIN\n  insert into b values(new.x);\n"
                                                   "  delete from c where y = 'end;';\nEND;\ncreate temp trigger u after delete "
                                                   "on a begin delete from b; end;drop table a;");
        // BEGIN and END are matched without regard to case and a temp trigger counts too; 'end;'
        // inside a literal does not close the body, and 'end;drop' shows no blank is needed after
        // the closing END.
        QCOMPARE(t, (QStringList{"CREATE TRIGGER t AFTER INSERT ON a BEGIN\n  insert into b values(new.x);\n"
                                 "  delete from c where y = 'end;';\nEND",
                                 "create temp trigger u after delete on a begin delete from b; end", "drop table a"}));
    }

    void likeEscaping()
    {
        // The escape character '!' goes before '%', '_', '[' and before '!' itself, which becomes
        // '!!'; ']' passes unchanged, and likeEscapeClause declares that character to the
        // database.
        QCOMPARE(SqlDialect::escapeLike("50%_[a]!"), QString("50!%!_![a]!!"));
        QCOMPARE(SqlDialect::quote("it's"), QString("'it''s'"));
    }

    void valuesNeverChangeAStatement_data() { TestSupport::addBackendRows(); }
    void valuesNeverChangeAStatement()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        for (const QString &name : {QStringLiteral("O'Brien 贸易"), QStringLiteral("100% 科技"), QStringLiteral("a_b 公司"),
                                    QStringLiteral("[x] 公司"), QStringLiteral("abc")})
            t.insert("t_client", {{"F_name", name}, {"F_cltID", t.count("t_client") + 1}});
        auto like = [&](const QString &typed) {
            QSqlQuery q(t.db());
            // The value is bound as 'P' while the statement says ':p', so names must match without
            // regard to case.
            Sql::exec(q, "select count(*) from t_client where COALESCE(F_name,'') like :p" + SqlDialect::likeEscapeClause(),
                      {{"P", "%" + SqlDialect::escapeLike(typed) + "%"}});
            return q.next() ? q.value(0).toInt() : -1;
        };
        QCOMPARE(like("'"), 1);
        QCOMPARE(like("%"), 1);
        QCOMPARE(like("_"), 1);
        QCOMPARE(like("["), 1);
        // Bound as one literal pattern, text that would rewrite the statement if pasted into it
        // matches no name at all.
        QCOMPARE(like("' or '1'='1"), 0);
        // An empty search gives the pattern '%%', which matches all five rows.
        QCOMPARE(like(""), 5);
        // text compares without regard to case
        QCOMPARE(t.count("t_client", "F_name = :n", {{"n", "ABC"}}), 1);
    }

    void transactionRollsBackWhenNotCommitted_data() { TestSupport::addBackendRows(); }
    void transactionRollsBackWhenNotCommitted()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        {
            // Leaving this scope destroys the uncommitted Transaction, and that must roll the
            // insert back; the second scope commits, so exactly one row of type x remains.
            Transaction tr(t.db());
            QVERIFY(tr.isActive());
            QVERIFY(t.exec("insert into t_code(F_type,F_name) values('x','1')"));
        }
        QCOMPARE(t.count("t_code", "F_type='x'"), 0);
        {
            Transaction tr(t.db());
            QVERIFY(t.exec("insert into t_code(F_type,F_name) values('x','2')"));
            QVERIFY(tr.commit());
        }
        QCOMPARE(t.count("t_code", "F_type='x'"), 1);
    }

    void insertRowGivesTheNewKey_data() { TestSupport::addBackendRows(); }
    void insertRowGivesTheNewKey()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        // insertRow returns the new row's key, and two inserts in a row must get consecutive keys;
        // on failure it returns -1 and fills error, here with F_ID passed as the key column.
        const qint64 a = Sql::insertRow(t.db(), "t_code", {{"F_type", "k"}, {"F_name", QStringLiteral("值")}});
        const qint64 b = Sql::insertRow(t.db(), "t_code", {{"F_type", "k"}});
        QVERIFY(a > 0);
        QCOMPARE(b, a + 1);
        QCOMPARE(t.scalar("select F_name from t_code where F_ID = :id", {{"id", a}}).toString(), QStringLiteral("值"));
        QString error;
        QCOMPARE(Sql::insertRow(t.db(), "no_such_table", {{"x", 1}}, "F_ID", &error), qint64(-1));
        QVERIFY(!error.isEmpty());
    }

    void datesBitsAndTextCompareAlike_data() { TestSupport::addBackendRows(); }
    void datesBitsAndTextCompareAlike()
    {
        KELMOR_FETCH_BACKEND(backend);
        TestDb t(backend);
        // Dates are stored as text; the second row carries 1900-08-14, the empty date, and the
        // third has a time part and no F_useFlag.
        t.insert("t_client", {{"F_cltID", 1}, {"F_name", "a"}, {"F_useFlag", true}, {"F_editdate", "2026-01-05"}});
        t.insert("t_client", {{"F_cltID", 2}, {"F_name", "b"}, {"F_useFlag", false}, {"F_editdate", "1900-08-14"}});
        t.insert("t_client", {{"F_cltID", 3}, {"F_name", "c"}, {"F_editdate", "2025-12-31 23:59:59"}});
        // dates as 'yyyy-MM-dd' texts, literal or bound
        QCOMPARE(t.count("t_client", "F_editdate >= '2026-01-01'"), 1);
        // The bound QDate must compare like the text '2026-01-06', so the range holds the
        // 2025-12-31 23:59:59 row and the 2026-01-05 row, two in all.
        QCOMPARE(t.count("t_client", "F_editdate >= :d and F_editdate < :e", {{"d", "2025-12-31"}, {"e", QDate(2026, 1, 6)}}), 2);
        // bits: written as yes/no, tested with COALESCE
        QCOMPARE(t.count("t_client", "COALESCE(F_useFlag,0) = 0"), 2);
        // true binds as 1 and matches customer 1 alone; row 3's missing flag counts as 0 only
        // through COALESCE.
        QCOMPARE(t.count("t_client", "COALESCE(F_useFlag,0) = :f", {{"f", true}}), 1);
        QCOMPARE(t.scalar("select F_name from t_client where F_useFlag = 1").toString(), QString("a"));
        // text compares without regard to case, max() and LIKE too
        t.insert("t_client", {{"F_cltID", 4}, {"F_code", "XS20260105007"}});
        t.insert("t_client", {{"F_cltID", 5}, {"F_code", "xs20260105009"}});
        // With case ignored, 'xs20260105009' outranks 'XS20260105007' for max, and the upper-case
        // pattern finds both rows.
        QCOMPARE(t.scalar("select max(F_code) from t_client where F_code like :p" + SqlDialect::likeEscapeClause(),
                          {{"p", "XS20260105%"}})
                     .toString(),
                 QString("xs20260105009"));
        // The lower-case literal finds the row stored in upper case.
        QCOMPARE(t.count("t_client", "F_code = 'xs20260105007'"), 1);
        // an empty result and a missing value
        QVERIFY(t.scalar("select max(F_code) from t_client where F_code like 'none%'").isNull());
    }

    void connectionRules()
    {
        QTemporaryDir dir;
        DbSettings s;
        s.baseDir = dir.path();
        QString error;
        // a missing SQLite file is a failed connection, never a new database
        QVERIFY(!Database::open("probe", s, &error));
        QVERIFY(!QFile::exists(s.sqliteFile()));
        // With no database name set, the file is Brenmoor.db in baseDir.
        QCOMPARE(QFileInfo(s.sqliteFile()).fileName(), QString("Brenmoor.db"));
        // A name of blanks only must fail too, not fall back to that default.
        s.database = "   ";
        QVERIFY(!Database::open("probe", s, &error));
        // a file that is not one of ours is refused too
        s.database = "other";
        // sqliteFile follows s.database, so this writes the file of 'other' with bytes that no
        // SQLite file starts with.
        QFile f(s.sqliteFile());
        f.open(QIODevice::WriteOnly);
        f.write("not a database at all");
        f.close();
        QVERIFY(!Database::open("probe", s, &error));
    }

    void serverSettings()
    {
        DbSettings s;
        s.driver = "mssql";
        s.server = "(Local)";
        // '(Local)' maps to localhost, and a ':1500' suffix is split off the host and returned by
        // port.
        QCOMPARE(s.host(), QString("localhost"));
        s.server = "db.example:1500";
        QCOMPARE(s.host(), QString("db.example"));
        QCOMPARE(s.port(1433), 1500);
        s.password = "a;b}c";
        s.database = "Brenmoor";
        const QString odbc = s.odbcConnectionString();
        // ODBC values are wrapped in braces with each '}' inside doubled, so the ';' in the
        // password cannot end its field; with no user set the UID is sa.
        QVERIFY(odbc.contains("PWD={a;b}}c};"));
        QVERIFY(odbc.contains("DATABASE={Brenmoor};"));
        QVERIFY(odbc.contains("UID={sa};"));
    }
};

QTEST_GUILESS_MAIN(TestSql)
#include "tst_sql.moc"
