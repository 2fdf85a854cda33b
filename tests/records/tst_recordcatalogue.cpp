/*
 * Checks each descriptor of the record catalogue against the others, the database schema, the
 * seeded grid layouts, the shipped report templates and the README glossary. Every slot walks
 * RecordCatalogue::all(), so a kind added to the catalogue is checked here with no change to this
 * file. The schema and seed checks open a TestDb and compare column names ignoring case. The
 * template and glossary checks read files under the directory named by the KELMOR_SOURCE_DIR
 * environment variable. No slot relies on state another slot leaves.
 */
#include "platform/DataGrid.h"
#include "records/RecordCatalogue.h"
#include "records/RecordListQuery.h"
#include "records/StatisticsQuery.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace TestSupport;

// Each slot is self-contained; the catalogue is static data, so the slots can run in any order.
class TestRecordCatalogue : public QObject
{
    Q_OBJECT
private slots:
    // One entry per kind; the nine detail tabs each have their kind.
    void entriesAndTabs()
    {
        // Seen kinds and tabs: a kind or detail tab met a second time fails before it is inserted,
        // so duplicates are caught in either set.
        QSet<int> kinds;
        QSet<int> tabs;
        for (const RecordKindInfo *kind : RecordCatalogue::all()) {
            const RecordKindInfo &k = *kind;
            QVERIFY2(!kinds.contains(int(k.kind)), k.table);
            kinds.insert(int(k.kind));
            // info() must hand back the very descriptor that all() lists, compared by address, so
            // a lookup can never yield a copy that drifts from it.
            QCOMPARE(&RecordCatalogue::info(k.kind), &k);
            if (k.detailTab) {
                QVERIFY(!tabs.contains(k.detailTab));
                tabs.insert(k.detailTab);
                QCOMPARE(RecordCatalogue::ofTab(k.detailTab), &k);
                // Detail tab n uses the layout named for n + 1: a descriptor on tab 1 must name
                // "detail2", one on tab 9 "detail10".
                QCOMPARE(QString::fromLatin1(k.detailLayout), QStringLiteral("detail%1").arg(k.detailTab + 1));
                QVERIFY(!k.columns.empty());
                // The messages are C strings, so dereferencing tests their first character: an
                // empty message fails the same way a missing one would.
                QVERIFY(*k.messages.noCustomer && *k.messages.nothingToEdit);
            }
        }
        // RecordKind values run densely from 0 up to Call, so one descriptor for each value gives
        // exactly Call + 1 distinct kinds.
        QCOMPARE(kinds.size(), int(RecordKind::Call) + 1);
        QCOMPARE(tabs.size(), RecordCatalogue::kDetailTabs);
        // Tab numbers outside the used ones find no descriptor: both 0 and 10 must return null
        // rather than a neighbouring kind.
        QVERIFY(!RecordCatalogue::ofTab(0) && !RecordCatalogue::ofTab(10));
        // The linked statement reads one customer's rows of the kind's table through the named
        // parameter :F_cltID, ordered by the key.
        QCOMPARE(RecordCatalogue::info(RecordKind::SalesBill).linkedSql(),
                 QString("select * from t_XSrec where F_cltID = :F_cltID order by F_ID"));
        // the products grid has no totals row; the others sum their amounts
        QCOMPARE(RecordCatalogue::info(RecordKind::CustomerProduct).gridColumns().first().footerType,
                 DataGridColumn::FooterType::None);
        const QVector<DataGridColumn> bill = RecordCatalogue::info(RecordKind::SalesBill).gridColumns();
        // The first grid column carries the caption of the totals row in its footer.
        QCOMPARE(bill.first().footerValue, QStringLiteral("合计"));
        // Among the bill's columns at least one must be the total price, summed in the footer with
        // a thousands separator and two decimals.
        QVERIFY(std::any_of(bill.begin(), bill.end(), [](const DataGridColumn &c) {
            return c.fieldName == "F_totalprice" && c.footerType == DataGridColumn::FooterType::Sum && c.displayFormat == ",0.00";
        }));
    }

    // Every column and field the catalogue names exists in its table, and
    // every text field's size is the column's.
    void namesMatchTheSchema()
    {
        // A fresh test database, so the schema compared below is the one the application creates.
        TestDb t;
        for (const RecordKindInfo *kind : RecordCatalogue::all()) {
            const RecordKindInfo &k = *kind;
            // QSqlDatabase::record gives an empty record for a table that does not exist, which
            // the next check reports under the table's name.
            const QSqlRecord rec = t.db().record(k.tableName());
            QVERIFY2(!rec.isEmpty(), k.table);
            // Column names compare ignoring case, because descriptors and schema may spell the
            // same column differently, as F_hangYe and F_hangye.
            const auto has = [&](const char *column) {
                for (int i = 0; i < rec.count(); ++i)
                    if (rec.fieldName(i).compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                        return true;
                return false;
            };
            QVERIFY2(has(k.key), k.table);
            // An empty customerLink marks a kind with no customer column, so only a non-empty link
            // is looked up.
            if (*k.customerLink)
                QVERIFY2(has(k.customerLink), k.table);
            for (const RecordColumn &c : k.columns)
                QVERIFY2(has(c.field), qPrintable(QStringLiteral("%1.%2").arg(k.table, c.field)));
            QHash<QString, int> sizes;
            QSqlQuery q(t.db());
            QVERIFY(q.exec(QStringLiteral("pragma table_info(%1)").arg(k.tableName())));
            while (q.next()) {
                const QString type = q.value("type").toString();
                // Only VARCHAR(n) columns get a size: mid(8) drops the "VARCHAR(" prefix and
                // chopped(1) the closing parenthesis, so VARCHAR(50) yields 50. Names are lowered
                // to match the lookup below.
                if (type.startsWith("VARCHAR("))
                    sizes.insert(q.value("name").toString().toLower(), type.mid(8).chopped(1).toInt());
            }
            for (const RecordField &f : k.edit.fields) {
                QVERIFY2(has(f.column), qPrintable(QStringLiteral("%1.%2").arg(k.table, f.column)));
                // A text field whose column has no VARCHAR size looks up 0, so its maxLength must
                // equal the declared width exactly or the check fails.
                if (f.type == FieldType::Text)
                    QVERIFY2(sizes.value(QString::fromLatin1(f.column).toLower()) == f.maxLength,
                             qPrintable(QStringLiteral("%1.%2").arg(k.table, f.column)));
            }
            // Date fields that a kind keeps empty must name real columns too.
            for (const char *d : k.emptyDateFields)
                QVERIFY2(has(d), qPrintable(QStringLiteral("%1.%2").arg(k.table, d)));
        }
    }

    // The seeded grid layouts and the shipped templates use only what the
    // descriptors' tables and statements give: every layout a kind names is
    // seeded, with columns of its list; every template it names is shipped,
    // printing fields of the statement it is bound to.
    void seedsAndTemplatesFollowTheDescriptors()
    {
        TestDb t;
        // the columns a statement gives, lower case: run for no row
        const auto columnsOf = [&t](QString sql, const QString &tail) {
            // Gives the column names of a statement without reading rows: {dueDays} becomes 0 so
            // the statement is valid SQL, and "and 1=0 " joins the statement's open where clause
            // before any tail such as an order by. On a failed statement it warns and returns an
            // empty set, which the callers treat as no columns.
            sql.replace(QLatin1String("{dueDays}"), QLatin1String("0"));
            QSqlQuery q(t.db());
            QSet<QString> out;
            if (!q.exec(sql + QStringLiteral("and 1=0 ") + tail)) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
                return out;
            }
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i).toLower());
            return out;
        };
        // One thing to check: a layout or template name with the columns it may show.
        struct Use
        {
            QString name;          // a layout or a template
            QSet<QString> columns; // what it may show
            QSet<QString> detail;  // "frxDD" of a template
        };
        QList<Use> layouts, templates;
        for (const RecordKindInfo *k : RecordCatalogue::all()) {
            // The detail layout is checked against every column of the kind's table.
            const QSet<QString> table = columnsOf(QStringLiteral("select * from %1 where (1=1) ").arg(k->tableName()), {});
            if (*k->detailLayout)
                layouts.append({QString::fromLatin1(k->detailLayout), table, {}});
            // A kind may have a list, a statistics view, both or neither; the null entries are
            // skipped.
            for (const ListCore *core : {k->list ? &k->list->core : nullptr, k->statistics ? &k->statistics->core : nullptr}) {
                if (!core)
                    continue;
                const QSet<QString> columns = columnsOf(core->sql, {});
                // A list statement that fails or yields no columns fails here under the list's
                // name.
                QVERIFY2(!columns.isEmpty(), core->name);
                layouts.append({QString::fromLatin1(core->layout), columns, {}});
                if (*core->reportTemplate)
                    templates.append({QString::fromLatin1(core->reportTemplate), columns, {}});
            }
            // Print templates take their columns from their own statement plus tail; with no
            // detail statement the detail set is empty, so any detail field in such a template
            // fails.
            for (const PrintTemplate &p : k->print)
                templates.append(
                    {QString::fromLatin1(p.name), columnsOf(p.sql, QString::fromLatin1(p.tail)),
                     p.detailSql.isEmpty() ? QSet<QString>() : columnsOf(p.detailSql, QString::fromLatin1(p.detailTail))});
        }
        // A floor on both counts, so a catalogue that stops yielding uses cannot pass with nothing
        // checked.
        QVERIFY(layouts.size() > 15 && templates.size() > 15);

        for (const Use &u : std::as_const(layouts)) {
            QSqlQuery q(t.db());
            // Each seeded cfg_Grid row of the layout must name a column its statement gives.
            QVERIFY(Sql::exec(q, QStringLiteral("select F_FieldName from cfg_Grid where F_name = :n"),
                              {{QStringLiteral("n"), u.name}}));
            int rows = 0;
            for (; q.next(); ++rows)
                QVERIFY2(u.columns.contains(q.value(0).toString().toLower()),
                         qPrintable(QStringLiteral("%1.%2").arg(u.name, q.value(0).toString())));
            // A layout with no cfg_Grid rows at all counts as not seeded.
            QVERIFY2(rows > 0, qPrintable(u.name + " is not seeded"));
        }
        // Template fields appear as frxDM."name" or frxDD."name", with the quotes either escaped
        // as &quot; or written literally; each alternative fills its own pair of groups, 1 and 2
        // or 3 and 4, leaving the other pair empty.
        static const QRegularExpression field(QStringLiteral("(frxDM|frxDD)\\.&quot;([^&]+)&quot;|(frxDM|frxDD)\\.\"([^\"]+)\""));
        for (const Use &u : std::as_const(templates)) {
            QFile f(QDir(qEnvironmentVariable("KELMOR_SOURCE_DIR")).filePath(QStringLiteral("qr/") + u.name));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(u.name + " is not shipped"));
            const QString text = QString::fromUtf8(f.readAll());
            int fields = 0;
            for (auto it = field.globalMatch(text); it.hasNext(); ++fields) {
                const QRegularExpressionMatch m = it.next();
                // Joining the two pairs picks whichever alternative matched; frxDD fields must
                // come from the detail statement, frxDM fields from the main one.
                const bool lines = (m.captured(1) + m.captured(3)) == QLatin1String("frxDD");
                const QString name = (m.captured(2) + m.captured(4)).toLower();
                QVERIFY2((lines ? u.detail : u.columns).contains(name), qPrintable(u.name + ": " + name));
            }
            // A template that prints no field at all fails too.
            QVERIFY2(fields > 0, qPrintable(u.name));
        }
    }

    // The README's glossary names every window a descriptor names, with the
    // descriptor's file.
    void glossaryNamesEveryWindow()
    {
        // The README is read as lines; each window needs a table row that starts with its name in
        // backticks and names the descriptor's source file on the same line.
        QFile f(QDir(qEnvironmentVariable("KELMOR_SOURCE_DIR")).filePath(QStringLiteral("README.md")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // the descriptor files in the order of RecordKind
        const QStringList files{"Customer",  "Contact",         "Activity", "Quotation", "Contract", "SalesBill", "Visit",
                                "Complaint", "CustomerProduct", "Reminder", "Goods",     "Employee", "Call"};
        // The file names are indexed by int(kind), so their order must follow RecordKind; the size
        // check catches a kind added without its file.
        QCOMPARE(files.size(), int(RecordCatalogue::all().size()));
        for (const RecordKindInfo *k : RecordCatalogue::all()) {
            const QString file = QStringLiteral("src/records/kinds/%1.cpp").arg(files.at(int(k->kind)));
            QVERIFY2(QFile::exists(QDir(qEnvironmentVariable("KELMOR_SOURCE_DIR")).filePath(file)), qPrintable(file));
            // Up to four window names per kind; a kind without a list or statistics view
            // contributes empty names, which are skipped.
            for (const char *name : {k->edit.tabWindow, k->edit.listWindow, k->list ? k->list->core.name : "",
                                     k->statistics ? k->statistics->core.name : ""}) {
                if (!*name)
                    continue;
                // For a window named TfrmActivityMan the row must start with "| `TfrmActivityMan`
                // |".
                const QString row = QStringLiteral("| `%1` |").arg(QString::fromLatin1(name));
                QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                     [&](const QString &l) { return l.startsWith(row) && l.contains(file); }),
                         qPrintable(row + " " + file));
            }
        }
    }
};

QTEST_MAIN(TestRecordCatalogue)
#include "tst_recordcatalogue.moc"
