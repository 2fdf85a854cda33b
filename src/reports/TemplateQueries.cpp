#include "TemplateQueries.h"

#include "platform/SqlDialect.h"
#include "records/RecordLists.h"

namespace {

// The bills with their customer's code and name, as the bill window and the
// bill query read them.
const char *kBills = "select xs.F_ID,xs.F_cltID,xs.F_code,xs.F_OLDcode,xs.F_FHemp,xs.F_FHdate,"
                     "xs.F_SHemp,xs.F_SHdate,xs.F_SHaddress,xs.F_SHphone,xs.F_FHfilePath,xs.F_memo1,"
                     "xs.F_operName,xs.F_totalPrice,xs.F_date,c.F_code as F_CLTcode,c.F_name as F_CLTname "
                     "from t_XSrec as xs Left join t_client as c on xs.F_cltID = c.F_cltID where (1=1) ";
// The lines of the bills that the same range selects.
const char *kBillLines = "select d.* from t_XSdetail as d where d.F_code in "
                         "(select xs.F_code from t_XSrec as xs where (1=1) ";

const char *kSalesLines = "select d.F_code,d.F_GDcode,d.F_GDname,d.F_type,d.F_spec,d.F_unit,"
                          "d.F_rate,d.F_price,d.F_amount,d.F_totalprice,d.F_memo1,"
                          "m.F_cltID,m.F_date,m.F_oldcode,m.F_makeDate,m.F_operName,m.F_FHemp,"
                          "m.F_FHdate,m.F_SHemp,m.F_SHdate,m.F_SHphone,m.F_SHaddress,m.F_FHfilePath,"
                          "c.F_code as F_cltcode,c.F_name as F_cltName "
                          "from t_XSdetail as d Left join t_XSrec as m on d.F_code = m.F_code "
                          "Left join t_client as c on m.F_cltID = c.F_cltID Where (1=1) ";

const char *kReminders = "select c.F_ID,c.F_cltID,c.F_code,c.F_name,c.F_type,c.F_HangYe,"
                         "c.F_good,c.F_xuqiu,c.F_empName,t.F_awokeDate,t.F_awokeTime,"
                         "t.F_caption,t.F_mem1,t.F_editDate,t.F_operName,{dueDays} as f_num "
                         "from t_TXrec as t left join t_client as c on t.F_cltID = c.F_cltID where (1=1) ";

// The employees the list shows when it opens: those who have not left. The
// photo stays out; no template prints it.
const char *kEmployees = "select F_ID,F_code,F_name,F_sex,F_dept,F_duty,F_xueLI,F_phone,F_birthday,"
                         "F_SFZcode,F_address,F_email,F_memo1,F_flag,F_imagePath "
                         "from t_employee where (1=1) and COALESCE(F_flag,0) = 0 ";

// The customer statistics by their first classification, stopped customers
// left out as when the window opens.
const char *kCustomerCounts = "select c.F_type as F_name,count(*) as F_num from t_client as c "
                              "where (1=1) and COALESCE(c.F_useFlag,0) = 0 ";

QList<TemplateQuery> makeAll()
{
    const QStringList memoDate{QStringLiteral("MemoDate")};
    const QStringList memo34{QStringLiteral("Memo34")};
    QList<TemplateQuery> q;
    auto add = [&](const char *name, const char *caption, const QString &sql, const char *dateColumn, const char *orderBy,
                   const QStringList &filled = {}) -> TemplateQuery & {
        TemplateQuery t;
        t.templateName = QString::fromLatin1(name);
        t.caption = QString::fromUtf8(caption);
        t.sql = sql;
        t.dateColumn = QString::fromLatin1(dateColumn);
        t.orderBy = QString::fromLatin1(orderBy);
        t.filledObjects = filled;
        q.append(t);
        return q.last();
    };

    add("frGoodSet.fr3", "货品资料设置", QStringLiteral("select * from t_goods where (1=1) "), "", "F_code");

    // record list windows
    add("frActivityMan.fr3", "客户联系活动管理", RecordLists::listSql(RecordKind::Activity), "lx.F_date", "lx.F_date", memoDate);
    add("frBaoJiaMan.fr3", "客户商品报价管理", RecordLists::listSql(RecordKind::Quotation), "bj.F_date", "bj.F_date", memoDate);
    add("frHeTongMan.fr3", "客户合同管理", RecordLists::listSql(RecordKind::Contract), "ht.F_date", "ht.F_date", memoDate);
    add("frHuiFangMan.fr3", "客户售后回访记录管理", RecordLists::listSql(RecordKind::Visit), "hf.F_date", "hf.F_date", memoDate);
    add("frTouSuMan.fr3", "客户投诉反馈记录管理", RecordLists::listSql(RecordKind::Complaint), "ts.F_date", "ts.F_date", memoDate);

    // sales: the bill query (by shipping date), the bill forms of a day, the line statistics
    add("frOutXiaoShouDeptCX.fr3", "客户商品销售查询", QString::fromLatin1(kBills), "xs.F_FHdate", "xs.F_code", memoDate);
    for (const auto &[name, caption] : {std::pair{"frXiaoshouOutDept.fr3", "销售出库单"},
                                        std::pair{"frXiaoshouOutDept1.fr3", "销售出库单(A4)"},
                                        std::pair{"frXiaoshouOutDept2.fr3", "销售出库单(不含单价和金额)"}}) {
        TemplateQuery &t = add(name, caption, QString::fromLatin1(kBills), "xs.F_date", "xs.F_code", memo34);
        t.detailSql = QString::fromLatin1(kBillLines);
        t.detailTail = QStringLiteral(") ");
        t.detailOrderBy = QStringLiteral("d.F_code,d.F_ID");
    }
    add("frXSdetailTj.fr3", "客户销售查询统计列表", QString::fromLatin1(kSalesLines), "m.F_FHdate", "m.F_date,d.F_code,d.F_ID", memoDate);

    // statistics windows: the record lists again, the same columns
    add("frLXdetailTj.fr3", "客户联系活动统计列表", RecordLists::listSql(RecordKind::Activity), "lx.F_date", "lx.F_date", memoDate);
    add("frBJdetailTj.fr3", "客户商品报价统计列表", RecordLists::listSql(RecordKind::Quotation), "bj.F_date", "bj.F_date", memoDate);
    add("frHTdetailTj.fr3", "客户合同查询统计列表", RecordLists::listSql(RecordKind::Contract), "ht.F_date", "ht.F_date", memoDate);
    add("frHFdetailTj.fr3", "客户回访记录统计列表", RecordLists::listSql(RecordKind::Visit), "hf.F_date", "hf.F_date", memoDate);
    add("frTSdetailTj.fr3", "客户投诉反馈统计列表", RecordLists::listSql(RecordKind::Complaint), "ts.F_date", "ts.F_date", memoDate);

    TemplateQuery &stat = add("frStatFx.fr3", "客户统计分析", QString::fromLatin1(kCustomerCounts), "c.F_editDate", "c.F_type",
                              {QStringLiteral("Memo1"), QStringLiteral("Memo2")});
    stat.tail = QStringLiteral("group by c.F_type ");

    // the reminders have a number of days ahead, not a date pair: a range
    // given to the report tool bounds the reminder date
    add("frAwokeFx.fr3", "业务提醒", QString::fromLatin1(kReminders), "t.F_awokeDate", "c.F_ID,t.F_awokeDate");
    add("frEmpListMan.fr3", "员工资料管理", QString::fromLatin1(kEmployees), "", "F_code");
    add("frCltLDrecGL.fr3", "客户来电记录管理", QStringLiteral("select * from LdCltRec where (1=1) "), "", "F_ID");
    return q;
}

BoundStatement build(const QString &sql, const QString &dateColumn, const QString &tail, const QString &orderBy,
                     const DateRange &dates, const SqlDialect &dialect)
{
    QString base = sql;
    base.replace(QLatin1String("{dueDays}"), dialect.dateDiffDays(dialect.now(), QStringLiteral("t.F_awokeDate")));
    FilterBuilder b(base);
    if (!dateColumn.isEmpty())
        b.addDateRange(dateColumn, dates);
    BoundStatement st = b.statement();
    st.sql += tail;
    if (!orderBy.isEmpty())
        st.sql += QStringLiteral("order by ") + orderBy;
    return st;
}
} // namespace

namespace TemplateQueries {
const QList<TemplateQuery> &all()
{
    static const QList<TemplateQuery> list = makeAll();
    return list;
}

const TemplateQuery *find(const QString &templateName)
{
    QString name = templateName.trimmed();
    if (!name.endsWith(QLatin1String(".fr3"), Qt::CaseInsensitive))
        name += QLatin1String(".fr3");
    for (const TemplateQuery &q : all())
        if (q.templateName.compare(name, Qt::CaseInsensitive) == 0)
            return &q;
    return nullptr;
}

BoundStatement statement(const TemplateQuery &query, const DateRange &dates, const SqlDialect &dialect)
{
    return build(query.sql, query.dateColumn, query.tail, query.orderBy, dates, dialect);
}

BoundStatement detailStatement(const TemplateQuery &query, const DateRange &dates, const SqlDialect &dialect)
{
    if (!query.hasDetail())
        return {};
    return build(query.detailSql, query.dateColumn, query.detailTail, query.detailOrderBy, dates, dialect);
}

QString defaultClassification() { return QStringLiteral("客户类型"); }

QString statisticsTitle(const QString &classification) { return classification + QStringLiteral("/客户档案统计分析直方图"); }
} // namespace TemplateQueries
