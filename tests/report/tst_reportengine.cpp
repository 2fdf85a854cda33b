// The report engine on templates made in the test: files, expressions,
// paging and totals, and what the pages look like on paper.
#include "report/ReportEngine.h"
#include "report/ReportExport.h"
#include "report/ReportExpr.h"
#include "report/ReportXml.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Rpt;

namespace {
// Parses template text into a Report. A failed parse is only logged as a warning, so the caller
// carries on with the Report as `parse` left it and must check its pages itself.
Report parsed(const QString &xml)
{
    Report r;
    const LoadResult res = parse(xml.toUtf8(), &r);
    if (!res.ok())
        qWarning("%s", qPrintable(res.message));
    return r;
}

// rows 1..N with an amount of N.NN each: F_no, F_name, F_amount
TableSource numbers(int n)
{
    QVector<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({i, QStringLiteral("货品%1").arg(i), i + (i % 100) / 100.0});
    return TableSource({QStringLiteral("F_no"), QStringLiteral("F_name"), QStringLiteral("F_amount")}, rows);
}

// The texts of a page's items from one band, in order.
QStringList texts(const PreparedReport &r, int page, ItemBand band)
{
    // Reads each text through `itemText` with the page index instead of taking `Item::text`
    // directly. Items of other kinds, and text items from other bands, are skipped.
    QStringList out;
    for (const Item &it : r.pages.at(page).items)
        if (it.band == band && it.kind == Item::Text)
            out.append(r.itemText(it, page));
    return out;
}

// Fixed expression context for the parser tests. It knows one field (frxDM.F_price = 12.5), one
// variable (PageMaxRow = 8) and one function (Twice, which doubles its first argument). Every
// lookup ignores case, and every name it does not know is recorded in `unknowns` in the order it
// was met.
class ExprContext : public Context
{
public:
    QVariant field(const QString &ds, const QString &f, bool *known) override
    {
        *known = ds.compare(QLatin1String("frxDM"), Qt::CaseInsensitive) == 0
                 && f.compare(QLatin1String("F_price"), Qt::CaseInsensitive) == 0;
        return *known ? QVariant(12.5) : QVariant();
    }
    QVariant identifier(const QString &name, bool *known) override
    {
        *known = name.compare(QLatin1String("PageMaxRow"), Qt::CaseInsensitive) == 0;
        return *known ? QVariant(8) : QVariant();
    }
    QVariant function(const QString &name, const QVariantList &args, bool *known) override
    {
        *known = name.compare(QLatin1String("Twice"), Qt::CaseInsensitive) == 0;
        // Only the first argument is used, so `Twice(1, 1, …)` with any number of extra arguments
        // still gives 2.
        return *known ? QVariant(args.value(0).toDouble() * 2) : QVariant();
    }
    // Aggregates are not supported in this context and always give an invalid value.
    QVariant aggregate(const Node &) override { return {}; }
    // Fills the list that `expressions()` compares when a row contains unknown names.
    void unknown(const QString &what) override { unknowns.append(what); }
    QStringList unknowns;
};

// Shared bill-list template. %1 is filled with `rowsPerPage` (0 means no limit) and %2 with
// `padRows`. The report footer holds the grand total. The page footer holds the page's own
// subtotal first and "page N of M" last, which is the order `paging()` relies on when reading
// `first()` and `last()`.
const char *kList = R"(<report version="1" title="货品清单">
 <page margins="10 10 10 10">
  <pageHeader height="10"><text name="Title" w="190" h="8" font="黑体,14,b" align="center">货品清单</text></pageHeader>
  <data name="Lines" dataset="frxDM" rowsPerPage="%1" padRows="%2">
   <header height="6"><text w="20" h="6" frame="all">序号</text><text x="20" w="100" h="6" frame="all">品名</text></header>
   <row height="6">
    <text w="20" h="6" frame="all">[Line]</text>
    <text x="20" w="100" h="6" frame="all">[frxDM."F_name"]</text>
    <text x="120" w="50" h="6" frame="all" align="right" format="number:2">[frxDM.F_amount]</text>
   </row>
   <footer height="6"><text w="170" h="6" format="number:2">合计：[SUM(frxDM."F_amount")]</text></footer>
  </data>
  <pageFooter height="8">
   <text name="Sub" w="100" h="6" format="number:2">本页小计：[SUM(frxDM."F_amount")]</text>
   <text x="100" w="90" h="6" align="right">第 [Page] 页 共 [TotalPages] 页</text>
  </pageFooter>
 </page>
</report>)";
} // namespace

// Qt Test runs each private slot in order as one test. For a slot with a matching `_data` slot, it
// runs the test once per data row.
class TestReportEngine : public QObject
{
    Q_OBJECT

private slots:
    // Load and save give back the same file, unknown attributes and all; a
    // missing or foreign file is reported by its name and leaves an empty report.
    void filesRoundTrip()
    {
        const QString xml = QString::fromUtf8(kList).arg(5).arg("true");
        // Adds an attribute the reader does not know, to prove it is kept in `extra` and written
        // back out.
        Report r = parsed(QString(xml).replace("<page ", "<page custom=\"kept\" "));
        QCOMPARE(r.pages.size(), 1);
        QCOMPARE(r.pages[0].extra.value("custom"), QString("kept"));
        QCOMPARE(r.pages[0].data[0].rowsPerPage, QString("5"));
        QVERIFY(r.pages[0].data[0].padRows);
        // Writing, reading back and writing again must give both an equal Report and
        // byte-identical XML, so the serialised form is stable.
        const QByteArray once = toXml(r);
        Report again;
        QVERIFY(parse(once, &again).ok());
        QVERIFY(again == r);
        QCOMPARE(toXml(again), once);
        QVERIFY(once.contains("custom=\"kept\""));

        QTemporaryDir dir;
        const QString path = dir.filePath("frGoodSet.fr3");
        QVERIFY(save(r, path));
        Report loaded;
        QVERIFY(load(path, &loaded).ok());
        // The same round trip must also hold through a real file on disk.
        QVERIFY(loaded == r);

        LoadResult missing = load(dir.filePath("frNone.fr3"), &loaded);
        QCOMPARE(missing.status, LoadStatus::Missing);
        // The message names only the file name, not the full temporary path.
        QCOMPARE(missing.message, QStringLiteral("报表模板文件不存在：frNone.fr3"));
        // `loaded` already held the report from the successful load above. A missing file must
        // clear it, not leave the old pages behind.
        QVERIFY(loaded.pages.isEmpty());
        QFile foreign(dir.filePath("frOld.fr3"));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        // A well-formed XML file whose root belongs to another report format. It must be classed
        // as Foreign, not as Broken.
        foreign.write("<?xml version=\"1.0\"?><TfrxReport Version=\"4.0\"><TfrxReportPage/></TfrxReport>");
        foreign.close();
        LoadResult other = load(foreign.fileName(), &loaded);
        QCOMPARE(other.status, LoadStatus::Foreign);
        QVERIFY(other.message.contains("frOld.fr3"));
    }

    void expressions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("literal") << "合计"
                                 << ""
                                 << "合计";
        // A doubled opening bracket prints one literal bracket and opens no expression.
        QTest::newRow("escaped bracket") << "[[注]"
                                         << ""
                                         << "[注]";
        QTest::newRow("field, case ignored") << "[FRXDM.\"f_price\"]"
                                             << ""
                                             << "12.5";
        // 12.5 * 2 + 1 = 26. A whole-number result prints without a decimal part.
        QTest::newRow("arithmetic") << "[frxDM.F_price * 2 + 1]"
                                    << ""
                                    << "26";
        // A number joined to text is turned into its text, giving 第3页.
        QTest::newRow("text joins") << "['第' + 3 + '页']"
                                    << ""
                                    << "第3页";
        // `number:2` rounds to two places and groups thousands. `fixed:1`, below, does not group.
        QTest::newRow("number format") << "[1234567.891]"
                                       << "number:2"
                                       << "1,234,567.89";
        QTest::newRow("fixed format") << "[1234.5]"
                                      << "fixed:1"
                                      << "1234.5";
        QTest::newRow("date format") << "['2026-03-05']"
                                     << "date:yyyy年MM月dd日"
                                     << "2026年03月05日";
        QTest::newRow("empty date blank") << "['1900-08-14']"
                                          << "date:yyyy-MM-dd"
                                          << "";
        QTest::newRow("iif") << "[IIF(frxDM.F_price > 10, '贵', '平')]"
                             << ""
                             << "贵";
        QTest::newRow("variable") << "[pagemaxrow]"
                                  << ""
                                  << "8";
        QTest::newRow("user function") << "[twice(4)]"
                                       << ""
                                       << "8";
        // Division by zero prints empty rather than failing.
        QTest::newRow("division by zero") << "[1/0]"
                                          << ""
                                          << "";
        QTest::newRow("unknown prints empty") << "a[nosuch]b[frxDM.F_none]c"
                                              << ""
                                              << "abc";
        // A hole that cannot be parsed is printed exactly as typed, brackets included.
        QTest::newRow("broken stays as typed") << "x[1 +]y"
                                               << ""
                                               << "x[1 +]y";
        // The `bool:` format gives the true text before the bar and the false text after it.
        QTest::newRow("comparison and logic") << "[not (1 > 2) and 'a' = 'a']"
                                              << "bool:对|错"
                                              << "对";
    }
    void expressions()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        ExprContext ctx;
        QCOMPARE(TextTemplate::parse(text).evaluate(ctx, format), expected);
        // Only the "unknown prints empty" row has names to check. The variable is reported first,
        // then the field, which is written back in its quoted form.
        if (text.contains("nosuch"))
            QCOMPARE(ctx.unknowns, QStringList({"nosuch", "frxDM.\"F_none\""}));
    }

    // Texts no one types: deep nesting is refused with a message, never a
    // crash; a long run of one operator is no nesting and is worked out.
    void hostileExpressions_data()
    {
        QTest::addColumn<QString>("source");
        // An empty expected value marks a source that must be refused as nested too deeply.
        QTest::addColumn<QString>("expected"); // empty: refused
        const auto repeat = [](const QString &s, int n) { return s.repeated(n); };
        QTest::newRow("5,000 nested brackets") << repeat("(", 5000) + "1" + repeat(")", 5000) << "";
        QTest::newRow("20,000 nested IIF") << repeat("IIF(1, ", 20000) + "2" + repeat(", 0)", 20000) << "";
        QTest::newRow("5,000 nested calls") << repeat("ABS(", 5000) + "-3" + repeat(")", 5000) << "";
        QTest::newRow("nested user functions") << repeat("Twice(", 3000) + "1" + repeat(")", 3000) << "";
        QTest::newRow("10,000 signs") << repeat("-", 10000) + "1"
                                      << "";
        QTest::newRow("10,000 nots") << repeat("not ", 10000) + "1"
                                     << "";
        // Unclosed brackets must still be refused by depth, not by some other parse error.
        QTest::newRow("brackets not closed") << repeat("(", 100000) << "";
        // 1 followed by 29,999 terms of " + 1" gives 30000. A long run of one operator is not
        // nesting and must not hit the depth limit.
        QTest::newRow("30,000-term sum") << "1" + repeat(" + 1", 29999) << "30000";
        // 100 + 15,000 × (2 − 1) = 15100.
        QTest::newRow("sums and differences") << "100" + repeat("+2-1", 15000) << "15100";
        QTest::newRow("long product") << "3" + repeat(" * 1", 30000) << "3";
        QTest::newRow("long join") << "'合'" + repeat(" + '计'", 20000) << "合" + QString("计").repeated(20000);
        // A true comparison prints 是 when no `bool:` format is given.
        QTest::newRow("long and") << "1 = 1" + repeat(" and 2 > 1", 20000) << "是";
        QTest::newRow("long or") << "1 = 2" + repeat(" or 1 > 2", 20000) + " or 1"
                                 << "是";
        // Thirty thousand arguments in one call are no deeper than one. Twice reads only the first
        // argument, giving 2.
        QTest::newRow("many arguments") << "Twice(1" + repeat(", 1", 30000) + ")"
                                        << "2";
        QTest::newRow("nesting a person writes")
            << repeat("(", 50) + "Twice(" + repeat("ABS(", 50) + "-3" + repeat(")", 51) + repeat(")", 50) << "6";
    }
    void hostileExpressions()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        const QString text = "[" + source + "]";

        ParseError error;
        // The bare source is parsed on its own, and also inside a hole in the `[...]` text, so
        // that both entry points report the same depth refusal.
        const NodePtr node = parseExpression(source, &error);
        QList<ParseError> errors;
        const TextTemplate t = TextTemplate::parse(text, &errors);
        ExprContext ctx;
        if (expected.isEmpty()) {
            QVERIFY(!node);
            QVERIFY2(error.message.contains(QStringLiteral("嵌套太深")), qPrintable(error.message));
            QVERIFY(error.tooDeep);
            QCOMPARE(errors.size(), 1);
            QVERIFY(errors.first().tooDeep);
            // The error position points somewhere inside the bracketed text, counted from 1.
            QVERIFY(errors.first().position >= 1 && errors.first().position <= text.size());
            QCOMPARE(t.evaluate(ctx), text); // as typed, as any hole that cannot be read
        } else {
            QVERIFY2(node, qPrintable(error.message));
            QVERIFY(errors.isEmpty());
            QCOMPARE(t.evaluate(ctx), expected);
            // A successful evaluation must not have asked the context about any unknown name.
            QVERIFY(ctx.unknowns.isEmpty());
        }

        // in a template: a warning under the preview, the report made all the same
        QString xml = R"(<report version="1"><page><data dataset="frxDM"><row height="6">
            <text name="Hostile" w="50" h="6" wrap="none">%1</text><text name="No" x="60" w="20" h="6">[frxDM.F_no]</text>
            </row></data></page></report>)";
        // The text is HTML-escaped before it goes into the XML, because sources such as "2 > 1" or
        // quoted text would otherwise break the template file.
        const Report r = parsed(xml.arg(text.toHtmlEscaped()));
        QCOMPARE(r.pages.size(), 1);
        const TableSource src = numbers(2);
        Sources s;
        s.bind("frxDM", &src);
        PrepareOptions options;
        // Only a call named Twice is resolved. Identifiers and other functions stay unknown, so
        // the expected warnings are not hidden.
        options.resolver = [](const QString &name, const QVariantList &args, bool isFunction, bool *known) {
            *known = isFunction && name.compare("Twice", Qt::CaseInsensitive) == 0;
            return *known ? QVariant(args.value(0).toDouble() * 2) : QVariant();
        };
        const PreparedReport p = prepare(r, s, options);
        // The neighbouring field must still print for the last row. This shows that the report is
        // made in spite of the refused expression.
        QCOMPARE(texts(p, 0, ItemBand::Row).last(), QStringLiteral("2"));
        if (expected.isEmpty()) {
            // Two rows use the same hostile object, yet only one warning appears, so a problem is
            // reported once per template object and not once per row.
            QCOMPARE(p.warnings.size(), 1);
            QVERIFY2(p.warnings.first().startsWith(
                         QStringLiteral("“Hostile”的表达式有误：表达式嵌套太深（超过 %1 层）").arg(kMaxExpressionDepth)),
                     qPrintable(p.warnings.first()));
            // Checking the template alone with `expressionProblems` must find the same warnings
            // that preparing the report found.
            QCOMPARE(expressionProblems(r, true), p.warnings);
        } else {
            QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n').left(300)));
            const QString printed = texts(p, 0, ItemBand::Row).first();
            // Results under 100 characters are compared whole. The 20,001-character join does not
            // fit its unwrapped box (`wrap="none"`) and is cut to one line ending in an ellipsis.
            if (expected.size() < 100)
                QCOMPARE(printed, expected);
            else // cut short to its one line
                QVERIFY2(printed.startsWith(expected.left(3)) && printed.endsWith(QStringLiteral("…")), qPrintable(printed));
            QVERIFY(expressionProblems(r).isEmpty());
        }
    }

    // The limit itself: a tree as deep as the limit is read and worked out;
    // one level more is refused, and a tree made some other way that is too
    // deep gives nothing instead of running the evaluator off the stack.
    void expressionDepthLimit()
    {
        ExprContext ctx;
        ParseError error;
        // Each unary minus is one level, so limit − 1 signs over a number still parse. An odd
        // count of signs gives −1 and an even count gives 1.
        const NodePtr deepest = parseExpression(QString("-").repeated(kMaxExpressionDepth - 1) + "1", &error);
        QVERIFY2(deepest, qPrintable(error.message));
        QCOMPARE(evaluate(*deepest, ctx).toDouble(), (kMaxExpressionDepth - 1) % 2 ? -1.0 : 1.0);
        QVERIFY(!parseExpression(QString("-").repeated(kMaxExpressionDepth) + "1", &error));
        QVERIFY(error.tooDeep);
        // brackets alone make no tree, and still count while reading
        QVERIFY(parseExpression(QString("(").repeated(kMaxExpressionDepth) + "1" + QString(")").repeated(kMaxExpressionDepth)));
        // Brackets add no node to the tree, but one pair more than the limit is still refused
        // while reading.
        QVERIFY(!parseExpression(QString("(").repeated(kMaxExpressionDepth + 1) + "1"
                                 + QString(")").repeated(kMaxExpressionDepth + 1)));
        // a run of operators inside each level counts as one
        QString runs = "1";
        // Each wrap adds two levels, the call and its sum, and the run of " + 0 + 0" inside it
        // counts as one. Wrapping limit/2 − 1 times therefore stays within the limit.
        for (int i = 0; i < kMaxExpressionDepth / 2 - 1; ++i)
            runs = "ABS(" + runs + " + 0 + 0)";
        QVERIFY2(parseExpression(runs, &error), qPrintable(error.message));

        auto number = std::make_shared<Node>();
        number->value = 1.0;
        NodePtr made = number;
        // Builds the tree by hand, bypassing the parser. Limit unary nodes over a number make a
        // tree one level deeper than the parser would allow.
        for (int i = 0; i < kMaxExpressionDepth; ++i) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Unary;
            n->name = "-";
            n->args = {made};
            made = n;
        }
        // The evaluator must give an invalid value for the too-deep tree instead of recursing
        // without end.
        QVERIFY(!evaluate(*made, ctx).isValid());
        // Its child is exactly at the limit and still evaluates to ±1, so the cut falls right at
        // the limit.
        QCOMPARE(qAbs(evaluate(*made->args.front(), ctx).toDouble()), 1.0);
    }

    // The other places that hold expressions: a group's condition, a check
    // box and the rows per page say so in the warnings too.
    void hostileExpressionsElsewhere()
    {
        // Three thousand bracket pairs, used in three places. Each place must refuse it on its
        // own.
        const QString deep = QString("(").repeated(3000) + "1" + QString(")").repeated(3000);
        const Report r = parsed(QString(R"(<report version="1"><page>
          <data name="Lines" dataset="frxDM" rowsPerPage="[%1]">
           <group by="%1"><footer height="6"><text w="50" h="6">小计</text></footer></group>
           <row height="6"><checkbox name="Done" w="6" h="6">%1</checkbox><text x="10" w="50" h="6">[frxDM.F_no]</text></row>
          </data></page></report>)")
                                    .arg(deep));
        QCOMPARE(r.pages.size(), 1);
        const TableSource src = numbers(3);
        Sources s;
        s.bind("frxDM", &src);
        const PreparedReport p = prepare(r, s);
        // All three rows still print, so a refused group condition, check box and rows-per-page
        // value do not stop the band.
        QCOMPARE(texts(p, 0, ItemBand::Row), QStringList({"1", "2", "3"}));
        QCOMPARE(p.warnings.size(), 3);
        for (const QString &w : p.warnings)
            QVERIFY2(w.contains(QStringLiteral("嵌套太深")) && w.size() < 120, qPrintable(w));
        QVERIFY(p.warnings.join('\n').contains(QStringLiteral("数据带“Lines”的每页行数有误")));
        // The group warning quotes only the start of the condition.
        QVERIFY(p.warnings.join('\n').contains(QStringLiteral("分组条件“((((")));
        QVERIFY(p.warnings.join('\n').contains(QStringLiteral("“Done”的表达式有误")));
    }

    // Data bands nested without end make a broken file, not a crash; as many
    // as a template may have are read and printed.
    void deeplyNestedFiles_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("ok");
        QTest::newRow("at the limit") << kMaxDataNesting << true;
        QTest::newRow("one more") << kMaxDataNesting + 1 << false;
        QTest::newRow("100,000") << 100000 << false;
    }
    void deeplyNestedFiles()
    {
        QFETCH(int, levels);
        QFETCH(bool, ok);
        // Each level opens a data band with one row. All the closing tags come at the end, so the
        // bands nest `levels` deep.
        QByteArray xml = "<report version=\"1\"><page>";
        for (int i = 0; i < levels; ++i)
            xml += "<data dataset=\"frxDM\"><row height=\"6\"><text w=\"20\" h=\"6\">[Line]</text></row>";
        xml += QByteArray("</data>").repeated(levels) + "</page></report>";
        Report r;
        // The file name given to `parse` is the one the error message must name.
        const LoadResult res = parse(xml, &r, "frDeep.fr3");
        if (!ok) {
            QCOMPARE(res.status, LoadStatus::Broken);
            QVERIFY2(res.message.contains(QStringLiteral("frDeep.fr3"))
                         && res.message.contains(QStringLiteral("数据带嵌套超过 %1 层").arg(kMaxDataNesting)),
                     qPrintable(res.message));
            QVERIFY(r.pages.isEmpty());
            return;
        }
        QVERIFY2(res.ok(), qPrintable(res.message));
        const TableSource src = numbers(1);
        Sources s;
        s.bind("frxDM", &src);
        const PreparedReport p = prepare(r, s);
        // With one source row, every nested band prints its row once, so there is one row text per
        // level.
        QCOMPARE(texts(p, 0, ItemBand::Row).size(), levels);
        Report again;
        QVERIFY(parse(toXml(r), &again).ok());
        QVERIFY(again == r);
    }

    // Elements the reader does not know, or text inside a text object, nested
    // deeply: skipped or taken as text, without a crash.
    void deeplyNestedUnknownElements()
    {
        // Two hundred thousand nested unknown elements, placed both beside the page header and
        // inside its text object. They must be skipped without overflowing the stack.
        const QByteArray deep = QByteArray("<x>").repeated(200000) + QByteArray("</x>").repeated(200000);
        Report r;
        QVERIFY(parse("<report version=\"1\"><page>" + deep + "<pageHeader height=\"6\"><text w=\"20\" h=\"6\">页眉" + deep
                          + "</text></pageHeader></page></report>",
                      &r)
                    .ok());
        QCOMPARE(r.pages.size(), 1);
        QCOMPARE(r.pages[0].pageHeader->objects.size(), 1);
        // The nested elements inside the text add nothing, and only the text before them is kept.
        QCOMPARE(r.pages[0].pageHeader->objects[0].text, QStringLiteral("页眉"));
    }

    // Rows per page, padding and totals: every page holds at most N rows, the
    // last page is padded, and the page subtotals add up to the grand total.
    void paging_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<int>("pages");
        QTest::newRow("one per page") << 3 << 1 << 3;
        // Rows one under and one over the per-page limit, to test the edges of paging. For
        // example, 6 rows at 5 per page give a full first page and a second page with 1 row and 4
        // padding lines.
        QTest::newRow("N-1") << 4 << 5 << 1;
        QTest::newRow("N") << 5 << 5 << 1;
        QTest::newRow("N+1") << 6 << 5 << 2;
        // With no limit and no padding, 100 rows fill pages by height alone, giving three pages.
        QTest::newRow("no limit, page full") << 100 << 0 << 3;
    }
    void paging()
    {
        QFETCH(int, rows);
        QFETCH(int, perPage);
        QFETCH(int, pages);
        // Padding is switched on only when a per-page limit is set.
        const Report r = parsed(QString::fromUtf8(kList).arg(perPage).arg(perPage ? "true" : "false"));
        const TableSource src = numbers(rows);
        Sources sources;
        sources.bind("frxDM", &src);
        const PreparedReport p = prepare(r, sources);
        QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
        QCOMPARE(p.pageCount(), pages);
        double subtotals = 0, grand = 0;
        int printed = 0;
        for (int n = 0; n < p.pageCount(); ++n) {
            const QStringList footer = texts(p, n, ItemBand::PageFooter);
            QCOMPARE(footer.last(), QStringLiteral("第 %1 页 共 %2 页").arg(n + 1).arg(pages));
            // Strips the subtotal label and the thousands commas before summing.
            subtotals += QString(footer.first()).remove("本页小计：").remove(',').toDouble();
            int onPage = 0;
            for (const Item &it : p.pages[n].items)
                if (it.band == ItemBand::Row && it.kind == Item::Text && it.rect.x() < 15)
                    ++onPage;
            if (perPage)
                QVERIFY(onPage <= perPage);
            printed += onPage;
            if (perPage && n == p.pageCount() - 1) {
                int padding = 0;
                for (const Item &it : p.pages[n].items)
                    if (it.band == ItemBand::Padding && it.rect.x() < 15)
                        ++padding;
                // Counts padding lines by the same first-column rule.
                QCOMPARE(onPage + padding, perPage); // the bill form is filled to its last line
            }
        }
        QCOMPARE(printed, rows);
        for (int i = 0; i < rows; ++i)
            grand += src.value(i, 2).toDouble();
        const QStringList footer = texts(p, p.pageCount() - 1, ItemBand::Footer);
        // The grand total uses the Chinese locale's grouping. For 100 rows the total is 5050 +
        // 49.50, which prints as 合计：5,099.50.
        QCOMPARE(footer, QStringList{QStringLiteral("合计：%1").arg(QLocale(QLocale::Chinese).toString(grand, 'f', 2))});
        // Totals are compared in whole cents, so floating-point drift across pages cannot cause a
        // false failure.
        QCOMPARE(qRound64(subtotals * 100), qRound64(grand * 100));
    }

    void subtotalsOnManyPages()
    {
        const Report r = parsed(QString::fromUtf8(kList).arg(0).arg("false"));
        // Forty thousand rows with no per-page limit spread over more than 900 pages. This tests
        // that subtotals reset and add up over many pages.
        const TableSource src = numbers(40000);
        Sources sources;
        sources.bind("frxDM", &src);
        const PreparedReport p = prepare(r, sources);
        QVERIFY(p.pageCount() > 900);
        qint64 subtotals = 0, grand = 0;
        for (int n = 0; n < p.pageCount(); ++n)
            subtotals +=
                qRound64(QString(texts(p, n, ItemBand::PageFooter).first()).remove("本页小计：").remove(',').toDouble() * 100);
        for (int i = 0; i < 40000; ++i)
            grand += qRound64(src.value(i, 2).toDouble() * 100);
        QCOMPARE(subtotals, grand);
        // The last page's "page N of M" must show the final page count, so the total page count is
        // known before any page text is printed.
        QCOMPARE(texts(p, p.pageCount() - 1, ItemBand::PageFooter).last(),
                 QStringLiteral("第 %1 页 共 %1 页").arg(p.pageCount()));
    }

    // Nested data follows its master row; groups print their own totals; an
    // empty source prints nothing unless asked to.
    void masterDetailAndGroups()
    {
        // `startNewPage` puts each bill on its own page. The detail band picks its lines through
        // the `F_code` relation and groups them by kind. Its footer sums over the band named
        // Lines.
        const Report r = parsed(R"(<report version="1"><page>
          <data dataset="frxDM" startNewPage="true">
           <row height="8"><text w="100" h="8">单号：[frxDM."F_code"]</text></row>
           <data name="Lines" dataset="frxDD" relation="F_code=F_code">
            <group by="frxDD.F_kind"><footer height="6"><text w="100" h="6">[frxDD.F_kind]小计：[SUM(frxDD.F_money)]</text></footer></group>
            <row height="6"><text w="100" h="6">[frxDD."F_name"]</text></row>
            <footer height="6"><text w="100" h="6">单据合计：[SUM(frxDD.F_money, 'Lines')]</text></footer>
           </data>
          </data>
          <data dataset="frxEmpty"><row height="6"><text w="50" h="6">不应出现</text></row></data>
          <data dataset="frxEmpty" printIfEmpty="true"><header height="6"><text w="50" h="6">空表头</text></header></data>
          <pageFooter height="6"><text w="100" h="6">单号[frxDM.F_code]完</text></pageFooter>
        </page></report>)");
        const TableSource bills({"F_code"}, {{"A"}, {"B"}});
        const TableSource lines(
            {"F_code", "F_name", "F_kind", "F_money"},
            {{"A", "螺丝", "五金", 1}, {"B", "纸", "文具", 5}, {"A", "螺母", "五金", 2}, {"A", "笔", "文具", 4}});
        const TableSource empty({"F_x"}, {});
        Sources s;
        s.bind("frxDM", &bills);
        s.bind("frxDD", &lines);
        s.bind("frxEmpty", &empty);
        const PreparedReport p = prepare(r, s);
        QCOMPARE(p.pageCount(), 2);
        QCOMPARE(texts(p, 0, ItemBand::Row), QStringList({"单号：A", "螺丝", "螺母", "笔"}));
        // A's lines give 五金 1 + 2 = 3 and 文具 4. The footer's total over the band is 7.
        QCOMPARE(texts(p, 0, ItemBand::GroupFooter), QStringList({"五金小计：3", "文具小计：4"}));
        QCOMPARE(texts(p, 0, ItemBand::Footer), QStringList({"单据合计：7"}));
        QCOMPARE(texts(p, 1, ItemBand::Row), QStringList({"单号：B", "纸"}));
        QCOMPARE(texts(p, 1, ItemBand::Footer), QStringList({"单据合计：5"}));
        // The first empty band prints nothing. The one with `printIfEmpty` prints its header,
        // which lands on the second page after B's lines.
        QCOMPARE(texts(p, 1, ItemBand::Header), QStringList({"空表头"}));
        // each page's footer speaks of the bill on it, not of the next one
        QCOMPARE(texts(p, 0, ItemBand::PageFooter), QStringList({"单号A完"}));
        QCOMPARE(texts(p, 1, ItemBand::PageFooter), QStringList({"单号B完"}));
    }

    // Labels: rows side by side across the page, a line at a time, the next
    // page when the lines are full.
    void rowsInColumns()
    {
        // The page is 100 × 25 mm with no margins. Two columns with a 4 mm gap are each (100 − 4)
        // / 2 = 48 wide, so the second column starts at 52. Rows 10 high fit two lines on a page,
        // because a third would end at 30.
        const Report r = parsed(R"(<report version="1"><page paper="custom" width="100" height="25" margins="0 0 0 0">
          <data dataset="frxDM" columns="2" columnGap="4"><row height="10"><text w="48" h="10">[frxDM.F_no]</text></row></data>
        </page></report>)");
        const TableSource src = numbers(5);
        Sources s;
        s.bind("frxDM", &src);
        const PreparedReport p = prepare(r, s);
        QCOMPARE(p.pageCount(), 2);
        QStringList placed;
        for (int n = 0; n < p.pageCount(); ++n)
            for (const Item &it : p.pages[n].items)
                placed.append(QStringLiteral("%1@%2,%3,%4").arg(it.text).arg(n).arg(it.rect.x()).arg(it.rect.y()));
        // Rows 1 and 2 share the first line and rows 3 and 4 the second, while row 5 goes to page
        // 2. `it.text` is read directly here because the values do not depend on the page.
        QCOMPARE(placed, QStringList({"1@0,0,0", "2@0,52,0", "3@0,0,10", "4@0,52,10", "5@1,0,0"}));
    }

    // Unknown names print empty and are listed once; a band taller than the
    // page is cut with a warning, and the layout ends.
    void problemsBecomeWarnings()
    {
        const Report r = parsed(R"(<report version="1"><page>
          <data dataset="frxDM"><row height="400"><text w="50" h="6">[frxDM.F_nosuch][Foo(1)]</text></row></data>
          <data dataset="frxMissing"><row height="6"/></data>
        </page></report>)");
        const TableSource src = numbers(3);
        Sources s;
        s.bind("frxDM", &src);
        const PreparedReport p = prepare(r, s);
        QCOMPARE(p.pageCount(), 3);
        QVERIFY(p.warnings.first().contains("frxDM.\"F_nosuch\""));
        // A missing function is named in capitals with empty brackets. The first warning also
        // names the unknown field and the missing source.
        QVERIFY(p.warnings.first().contains("FOO()"));
        QVERIFY(p.warnings.first().contains("frxMissing"));
        QVERIFY(p.warnings.join('\n').contains("比整页还高"));
    }

    // Long Chinese text wraps inside its box, and a text that grows takes
    // its band (and the frames beside it) along.
    void stretchingText()
    {
        const Report r = parsed(R"(<report version="1"><page>
          <data dataset="frxDM"><row height="6">
           <text w="40" h="6" frame="all" stretch="true">[frxDM.F_name]</text>
           <text x="40" w="20" h="6" frame="all">右</text>
          </row></data></page></report>)");
        // Sixty copies of one Chinese character, far wider than the 40-wide box.
        const TableSource src({"F_name"}, {{QString(60, QChar(0x5ba2))}});
        Sources s;
        s.bind("frxDM", &src);
        const PreparedReport p = prepare(r, s);
        const QVector<Item> &items = p.pages[0].items;
        QCOMPARE(items.size(), 2);
        // At least four line breaks, so the text wraps into five or more lines.
        QVERIFY(items[0].text.count('\n') >= 4);
        QVERIFY(items[0].rect.height() > 20);
        // The frame beside the text grows to the same height as the stretched text.
        QCOMPARE(items[1].rect.height(), items[0].rect.height());
    }

    // A frame at 10.0 mm lies at 10.0 mm on paper: in pictures at 96 and 600
    // dpi and in the PDF; pdftotext gives back the Chinese text.
    void geometryAndPdf()
    {
        Report r = parsed(R"(<report version="1"><page paper="custom" width="120" height="40" margins="0 0 0 0">
          <reportTitle height="30"><line x="10" y="5" w="0" h="20" frameWidth="0.3"/>
           <text x="20" y="5" w="95" h="8" font="宋体,12">客户档案 合同金额 第一页</text></reportTitle>
        </page></report>)");
        Sources s;
        const PreparedReport p = prepare(r, s);
        for (double dpi : {96.0, 600.0}) {
            const QImage img = p.pageImage(0, dpi);
            // Samples the row 15 mm down, halfway along the line from 5 to 25. At 96 dpi this is
            // pixel row 56.
            const int y = int(15 / 25.4 * dpi);
            int first = -1, last = -1;
            // Only the left quarter of the image is scanned, so the text further right cannot be
            // taken for the line.
            for (int x = 0; x < img.width() / 4; ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            QVERIFY2(first >= 0, qPrintable(QString::number(dpi)));
            // The centre of the dark run, turned back into millimetres. The line's 10 mm is about
            // 236 pixels at 600 dpi.
            const double centre = (first + last + 1) / 2.0 / dpi * 25.4;
            QVERIFY2(qAbs(centre - 10.0) <= 0.15, qPrintable(QString("%1 dpi: %2 mm").arg(dpi).arg(centre)));
        }
        QTemporaryDir dir;
        const QString pdf = dir.filePath("out.pdf");
        QString error;
        QVERIFY2(writePdf(p, pdf, &error), qPrintable(error));
        // Without pdftotext on the machine, the rest of the test is skipped.
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("pdftotext missing");
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished());
        QVERIFY2(QString::fromUtf8(text.readAllStandardOutput()).contains("客户档案 合同金额 第一页"),
                 "text not found in the PDF");
        QProcess fonts; // the font travels with the file
        fonts.start("pdffonts", {pdf});
        QVERIFY(fonts.waitForFinished());
        // The first two lines of pdffonts output are its column headings.
        const QStringList fontLines = QString::fromUtf8(fonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fontLines.isEmpty());
        for (const QString &line : fontLines)
            QVERIFY2(line.split(' ', Qt::SkipEmptyParts).value(line.split(' ', Qt::SkipEmptyParts).size() - 5) == "yes",
                     qPrintable(line)); // emb
        QProcess raster;
        // Renders the PDF itself at 600 dpi in grey. `-singlefile` names the output page.png,
        // which is then measured like the images above.
        raster.start("pdftoppm", {"-r", "600", "-gray", "-png", "-singlefile", pdf, dir.filePath("page")});
        QVERIFY(raster.waitForFinished(60000));
        const QImage img(dir.filePath("page.png"));
        QVERIFY(!img.isNull());
        int first = -1, last = -1;
        const int y = int(15 / 25.4 * 600);
        for (int x = 0; x < img.width() / 4; ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
            }
        const double centre = (first + last + 1) / 2.0 / 600 * 25.4;
        // The tolerance is 0.1 mm here, tighter than the 0.15 mm allowed for the engine's own
        // pictures.
        QVERIFY2(qAbs(centre - 10.0) <= 0.1, qPrintable(QString("PDF: %1 mm").arg(centre)));
    }

    // The font names of Chinese templates all reach a face with Chinese glyphs.
    void fontsHaveChineseGlyphs()
    {
        // Latin names such as Arial must also lead to a face that has Chinese glyphs.
        for (const char *name : {"宋体", "黑体", "楷体", "仿宋", "微软雅黑", "SimSun", "SimHei", "Arial", "Times New Roman"}) {
            const QFont f = PreparedReport::layoutFont(QString::fromUtf8(name) + ",10.5");
            QVERIFY2(QFontMetricsF(f).inFont(QChar(0x5ba2)), name); // 客
            // The layout font's pixel size is ten times the point size, so 10.5 gives 105.
            QCOMPARE(f.pixelSize(), 105);
        }
        // A third field of b makes the font bold.
        QVERIFY(PreparedReport::layoutFont("宋体,12,b").bold());
    }

    // The printed rows as CSV (";", BOM), text and a prepared report saved
    // and opened again.
    void exportsAndPreparedFiles()
    {
        const Report r = parsed(QString::fromUtf8(kList).arg(0).arg("false"));
        // One name contains the separator and the other contains double quotes, to test quoting in
        // the CSV.
        TableSource src({"F_no", "F_name", "F_amount"}, {{1, QStringLiteral("甲;乙"), 2.5}, {2, QStringLiteral("说\"明\""), 3}});
        Sources s;
        s.bind("frxDM", &src);
        const PreparedReport p = prepare(r, s);
        const QByteArray csv = toCsv(p);
        // The UTF-8 byte order mark comes first.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(csv.mid(3)).split("\r\n", Qt::SkipEmptyParts),
                 QStringList({"序号;品名", "1;\"甲;乙\";2.50", "2;\"说\"\"明\"\"\";3.00", "合计：5.50"}));
        const QString txt = QString::fromUtf8(toText(p));
        // The text export also carries the page header and page footer, which the CSV leaves out.
        QVERIFY(txt.contains("货品清单"));
        QVERIFY(txt.contains("第 1 页 共 1 页"));

        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(p.write(&buf));
        buf.close();
        // The buffer is reopened for reading, so the read starts from the first byte written.
        buf.open(QIODevice::ReadOnly);
        PreparedReport back;
        QVERIFY(back.read(&buf));
        QCOMPARE(back.pageCount(), p.pageCount());
        QCOMPARE(toCsv(back), csv);
        // The read-back report must draw the same picture at 50 dpi as well as give the same CSV.
        QCOMPARE(back.pageImage(0, 50), p.pageImage(0, 50));
    }
};

// Supplies `main`, which creates the Qt application object and then runs every private slot of the
// test class.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
