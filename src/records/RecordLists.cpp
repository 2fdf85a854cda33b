/*
 * Builds one list window per customer-record kind (activity, quotation, contract, visit,
 * complaint) from static tables and gives them out by kind. For each kind it holds the statement
 * in two forms, the grid columns, the search fields, the value-list kinds and the date fields, and
 * one RecordListConfig in kLists ties them together. The RecordLists functions look a kind up in
 * kLists with config(), and listSql, open and registerCommands all go through that lookup. A kind
 * with no entry gets an empty statement, no window and no command.
 */
#include "RecordLists.h"

#include "CustomerRecordWindow.h"
#include "app/CommandRegistry.h"
#include "platform/Modal.h"

namespace {
// The customer's columns every list shows; the quotation has a goods type of
// its own, so there the customer's is c_type.
#define KELMOR_CUSTOMER_COLUMNS(type)                                                                                  \
    "select c.F_code,c.F_name," type ",c.F_hangYe,c.F_laiyuan,c.F_country,"                                             \
    "c.F_province,c.F_city,c.F_postcode,c.F_address,c.F_phone,c.F_fax,"                                                 \
    "c.F_empName as c_empName,c.F_good,c.F_xuqiu,"
// A left join: records whose customer is gone still show. Customers without
// a number (0) own no records.
#define KELMOR_JOIN(table, alias)                                                                                      \
    " FROM " table " as " alias " Left join t_client as c on " alias ".F_cltID = c.F_cltID and c.F_cltID > 0 where (1=1) "
// The customers first: for conditions on the customer, which records without
// one never meet. SQLite keeps the order of a CROSS JOIN; the servers plan it
// as any inner join.
#define KELMOR_CUSTOMER_FIRST(table, alias)                                                                            \
    " FROM t_client as c CROSS JOIN " table " as " alias " where (" alias ".F_cltID = c.F_cltID and c.F_cltID > 0) "

// Both forms of a list's statement: NAME and NAMEFirst.
#define KELMOR_LIST_SQL(name, type, columns, table, alias)                                                             \
    constexpr const char *name = KELMOR_CUSTOMER_COLUMNS(type) columns KELMOR_JOIN(table, alias);                     \
    constexpr const char *name##First = KELMOR_CUSTOMER_COLUMNS(type) columns KELMOR_CUSTOMER_FIRST(table, alias);

// Each use expands to two constexpr strings joined at compile time: kActivitySql uses the left
// join and kActivitySqlFirst puts the customers first. The record columns are pasted straight
// after the customer columns, which end in a comma, so a record column list must not start with
// one. The alias passed here (lx, bj, ht, hf, ts) must be the same prefix the column lists, search
// fields and value kinds use.
KELMOR_LIST_SQL(kActivitySql, "c.F_type",
                "lx.F_ID,lx.F_cltID,lx.F_date,lx.F_caption,lx.F_empName,lx.F_mode,lx.F_mem,lx.F_OperName,lx.F_ZJmem,lx.F_IFgj",
                "t_LXrec", "lx")
KELMOR_LIST_SQL(kQuotationSql, "c.F_type as c_type",
                "bj.F_ID,bj.F_cltID,bj.F_date,bj.F_billcode,bj.F_GDcode,bj.F_GDname,bj.F_type,bj.F_spec,bj.F_unit,bj.F_price,"
                "bj.F_amount,bj.F_totalprice,bj.F_filepath,bj.F_mem,bj.F_operName",
                "t_BJrec", "bj")
KELMOR_LIST_SQL(kContractSql, "c.F_type",
                "ht.F_ID,ht.F_cltID,ht.F_date,ht.F_empName,ht.F_HTcode,ht.F_HTname,ht.F_HTprice,ht.F_YFprice,ht.F_HTstatus,"
                "ht.F_filepath,ht.F_HTmem,ht.F_mem,ht.F_OperName",
                "t_HTrec", "ht")
KELMOR_LIST_SQL(kVisitSql, "c.F_type", "hf.F_ID,hf.F_cltID,hf.F_date,hf.F_empName,hf.F_mem1,hf.F_mem2", "t_HFrec", "hf")
KELMOR_LIST_SQL(kComplaintSql, "c.F_type",
                "ts.F_ID,ts.F_cltID,ts.F_date,ts.F_EmpName,ts.F_mem1,ts.F_mem2,ts.F_CLempName,ts.F_CLdate", "t_TSrec", "ts")
#undef KELMOR_LIST_SQL
#undef KELMOR_CUSTOMER_COLUMNS
#undef KELMOR_JOIN
#undef KELMOR_CUSTOMER_FIRST

constexpr int kCode = 110;
// Widths shared by the grids: kCode is used for code-like columns such as numbers and phone, and
// kText for long text; other columns give their own width or none.
constexpr int kText = 160;
// The one format string used by the money columns of the contract and quotation grids.
constexpr const char *kMoney = ",0.00";

// the customer's columns of the grids, with the record's after them
#define KELMOR_CUSTOMER_GRID(type)                                                                                     \
    {"F_code", "客户编号", kCode}, {"F_name", "客户名称", kText}, {type, "客户类型"}, {"F_hangYe", "行业类别", 140},       \
        {"F_laiyuan", "客户来源"}, {"F_country", "国家"}, {"F_province", "省份"}, {"F_city", "城市"},                     \
        {"F_postcode", "邮编"}, {"F_address", "地址", kText}, {"F_phone", "电话", kCode}, {"c_empName", "业务员"}
// Each grid lists the customer's columns first and then the record's, naming fields as the select
// returns them. That is why the salesperson is c_empName (its alias) and does not clash with a
// record's own F_empName.
constexpr RecordColumn kActivityGrid[] = {
    KELMOR_CUSTOMER_GRID("F_type"), {"F_xuqiu", "需要", 120}, {"F_date", "联系日期", 90}, {"F_caption", "联系主题", kText},
    {"F_empName", "跟进人"}, {"F_mode", "洽谈方式"}, {"F_mem", "活动描述", kText}, {"F_ZJmem", "活动总结", kText},
    {"F_IFgj", "是否继续跟进", 90},
};
constexpr RecordColumn kContractGrid[] = {
    KELMOR_CUSTOMER_GRID("F_type"), {"F_xuqiu", "客户需求", 120}, {"F_date", "合同日期", 90}, {"F_empName", "经手人"},
    {"F_HTcode", "合同编号", kCode}, {"F_HTname", "合同名称", kText}, {"F_HTprice", "合同金额", 100, kMoney, true},
    {"F_YFprice", "已付金额", 100, kMoney, true}, {"F_HTstatus", "合同状态"}, {"F_HTmem", "合同主要内容", kText},
    {"F_mem", "备注", kText}, {"F_OperName", "录入人员"},
};
// Here the customer's type arrives as c_type, the alias kQuotationSql gives it, because F_type is
// the quotation's own goods type column.
constexpr RecordColumn kQuotationGrid[] = {
    KELMOR_CUSTOMER_GRID("c_type"), {"F_xuqiu", "需要", 120}, {"F_date", "报价日期", 90}, {"F_billcode", "报价单号", kCode},
    {"F_GDcode", "商品编号", kCode}, {"F_GDname", "商品名称", 120}, {"F_type", "类型"}, {"F_spec", "规格"}, {"F_unit", "单位"},
    {"F_price", "单价", 90, kMoney}, {"F_amount", "数量", 80, "", true}, {"F_totalprice", "金额", 100, kMoney, true},
    {"F_mem", "备注", kText},
};
constexpr RecordColumn kVisitGrid[] = {
    KELMOR_CUSTOMER_GRID("F_type"), {"F_xuqiu", "需要", 120}, {"F_date", "回访日期", 90}, {"F_empName", "回访人员"},
    {"F_mem1", "回访内容", kText}, {"F_mem2", "回访结果", kText},
};
constexpr RecordColumn kComplaintGrid[] = {
    KELMOR_CUSTOMER_GRID("F_type"), {"F_xuqiu", "客户需求", 120}, {"F_date", "投诉日期", 90}, {"F_EmpName", "接待人员"},
    {"F_mem1", "投诉内容", kText}, {"F_mem2", "处理结果", kText}, {"F_CLempName", "处理人员"}, {"F_CLdate", "处理日期", 90},
};
#undef KELMOR_CUSTOMER_GRID

// Each entry pairs the caption shown in the search-field box with the alias-qualified column the
// typed text is matched against.
constexpr SearchField kActivitySearch[] = {{"活动描述", "lx.F_mem"}, {"活动总结", "lx.F_ZJmem"}};
constexpr SearchField kContractSearch[] = {
    {"合同编号", "ht.F_HTcode"}, {"合同名称", "ht.F_HTname"}, {"主要内容", "ht.F_HTmem"}, {"备    注", "ht.F_mem"}};
constexpr SearchField kQuotationSearch[] = {
    {"报价单号", "bj.F_billcode"}, {"商品编号", "bj.F_GDcode"}, {"商品名称", "bj.F_GDname"}, {"备    注", "bj.F_mem"}};
constexpr SearchField kVisitSearch[] = {{"回访内容", "hf.F_mem1"}, {"回访结果", "hf.F_mem2"}};
constexpr SearchField kComplaintSearch[] = {{"投诉内容", "ts.F_mem1"}, {"处理结果", "ts.F_mem2"}};

// Value-list kinds: a caption and the alias-qualified column that a chosen value filters.
constexpr ValueListKind kActivityValues[] = {
    {"联系主题", "lx.F_caption", "caption"}, {"跟 进 人", "lx.F_empName", "empName"}, {"洽谈方式", "lx.F_mode", "mode"}};
constexpr ValueListKind kContractValues[] = {{"合同状态", "ht.F_HTstatus", "htstatus"}, {"经 手 人", "ht.F_empName", "empName"}};
// The quotation reads its values with its own statement: the distinct non-empty goods names of
// t_BJrec in name order.
constexpr ValueListKind kQuotationValues[] = {
    {"商品名称", "bj.F_GDname", "", "", "select distinct F_GDname from t_BJrec where (F_GDname <> '') order by F_GDname"}};
constexpr ValueListKind kVisitValues[] = {{"回访人员", "hf.F_empName", "empName"}};
constexpr ValueListKind kComplaintValues[] = {{"接待人员", "ts.F_empName", "empName"}, {"投诉人员", "ts.F_CLempName", "empName", "处理人员"}};

constexpr const char *kDates[] = {"F_date"};
// Complaints have two date columns, the complaint date and the handling date; every other kind
// passes only F_date.
constexpr const char *kComplaintDates[] = {"F_date", "F_CLdate"};

// The shared openEditor of every entry: it passes the kind, the list's query table and the list
// itself to the kind's list edit window, with mode 0 to add and 1 to change.
void openEditor(RecordListWindow &list, int mode)
{
    CustomerRecordWindows::openListWindow(list.config().kind, list.QryTable(), &list, mode);
}

// One entry per kind. config() returns the first entry whose kind matches, so each kind must
// appear only once. Because config() returns pointers into this array, they stay valid for the
// whole run. Each entry sets baseSql to the left-join form and customerFirstSql to the
// customer-first form of the same list. The {field} parts of deleteQuestion name columns of the
// current row.
const RecordListConfig kLists[] = {
    {.kind = RecordKind::Activity, .name = "TfrmActivityMan", .caption = "客户联系活动管理", .baseSql = kActivitySql, .customerFirstSql = kActivitySqlFirst,
     .orderBy = "lx.F_date", .dateColumn = "lx.F_date", .dateCaption = "联系日期：自", .searchFields = kActivitySearch,
     .valueKinds = kActivityValues, .columns = kActivityGrid, .emptyDateFields = kDates, .scopeColumn = "c.F_empName",
     .loadLayout = "ActivityMan", .saveLayout = "activityMan", .exportTitle = "客户联系活动列表",
     .reportTemplate = "frActivityMan.fr3", .deleteQuestion = "真的要删除联系主题为 {F_caption}的业务联系记录吗？",
     .openEditor = openEditor},
    {.kind = RecordKind::Quotation, .name = "TfrmBaoJiaMan", .caption = "客户商品报价管理", .baseSql = kQuotationSql, .customerFirstSql = kQuotationSqlFirst,
     .orderBy = "bj.F_date", .dateColumn = "bj.F_date", .dateCaption = "报价日期：自", .searchFields = kQuotationSearch,
     .valueKinds = kQuotationValues, .columns = kQuotationGrid, .emptyDateFields = kDates, .scopeColumn = "c.F_empName",
     .loadLayout = "BaoJiaMan", .exportTitle = "客户商品报价信息列表", .reportTemplate = "frBaoJiaMan.fr3",
     .deleteQuestion = "真的要删除当前商品{F_GDname}的{F_date}日报价记录吗？", .openEditor = openEditor},
    {.kind = RecordKind::Contract, .name = "TfrmHeTongMan", .caption = "客户合同管理", .baseSql = kContractSql, .customerFirstSql = kContractSqlFirst,
     .orderBy = "ht.F_date", .dateColumn = "ht.F_date", .dateCaption = "联系日期：自", .searchFields = kContractSearch,
     .valueKinds = kContractValues, .columns = kContractGrid, .emptyDateFields = kDates, .scopeColumn = "c.F_empName",
     .loadLayout = "HeTongMan", .exportTitle = "客户合同信息列表", .reportTemplate = "frHeTongMan.fr3",
     .deleteQuestion = "真的要删除当前合同 {F_HTname} 吗？", .openEditor = openEditor},
    {.kind = RecordKind::Visit, .name = "TfrmHuiFangMan", .caption = "客户售后回访记录管理", .baseSql = kVisitSql, .customerFirstSql = kVisitSqlFirst,
     .orderBy = "hf.F_date", .dateColumn = "hf.F_date", .dateCaption = "联系日期：自", .searchFields = kVisitSearch,
     .valueKinds = kVisitValues, .columns = kVisitGrid, .emptyDateFields = kDates, .scopeColumn = "c.F_empName",
     .loadLayout = "HuiFangMan", .exportTitle = "客户回访记录统计列表", .reportTemplate = "frHuiFangMan.fr3",
     .deleteQuestion = "真的要删除回访人员为 {F_empName}的回访记录吗？", .openEditor = openEditor},
    {.kind = RecordKind::Complaint, .name = "TfrmTouSuMan", .caption = "客户投诉反馈记录管理", .baseSql = kComplaintSql, .customerFirstSql = kComplaintSqlFirst,
     .orderBy = "ts.F_date", .dateColumn = "ts.F_date", .dateCaption = "联系日期：自", .searchFields = kComplaintSearch,
     .valueKinds = kComplaintValues, .columns = kComplaintGrid, .emptyDateFields = kComplaintDates,
     .scopeColumn = "c.F_empName", .loadLayout = "TouSuMan", .exportTitle = "客户投诉反馈统计列表",
     .reportTemplate = "frTouSuMan.fr3", .deleteQuestion = "真的要删除接待人员为 {F_empName}的投诉记录吗？",
     .openEditor = openEditor},
};
} // namespace

namespace RecordLists {
// A linear scan of the five entries; any other kind, such as CustomerProduct, gets null.
const RecordListConfig *config(RecordKind kind)
{
    for (const RecordListConfig &c : kLists)
        if (c.kind == kind)
            return &c;
    return nullptr;
}

QString listSql(RecordKind kind)
{
    const RecordListConfig *c = config(kind);
    // An empty string when the kind has no entry; otherwise always the left-join form, never the
    // customer-first one.
    return c ? QString::fromUtf8(c->baseSql) : QString();
}

void open(RecordKind kind, QWidget *parent)
{
    // A kind without an entry opens nothing and gives no message.
    if (!config(kind))
        return;
    // The window lives on the stack: execModal returns only once it is closed, and the window is
    // destroyed at the end of this function.
    RecordListWindow window(*config(kind), parent);
    execModal(&window);
}

void registerCommands(CommandRegistry &commands)
{
    // One command per entry of kLists. Each lambda captures the kind by value and looks the config
    // up again when it runs.
    for (const RecordListConfig &c : kLists) {
        const RecordKind kind = c.kind;
        // "Action211" -> "211"
        const QString code = QString::fromLatin1(c.info().permission).remove(QStringLiteral("Action"));
        commands.add(code, [kind](CommandContext &context) { open(kind, context.parent); });
    }
}
} // namespace RecordLists
