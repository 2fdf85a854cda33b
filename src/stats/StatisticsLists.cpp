/*
 * Describes five statistics windows, one per customer record kind, as constant tables: grid
 * columns, query conditions, column formats and date fields. members() builds the five
 * configurations once, on its first call. It takes each kind's base statement and customer-first
 * statement from RecordLists::config(), so RecordLists must have a configuration for every one of
 * these kinds by then. config() finds a kind's configuration in that list, open() shows its window
 * modally, and registerCommands() binds each command code to open() for its kind.
 */
#include "StatisticsLists.h"

#include "app/CommandRegistry.h"
#include "platform/Modal.h"
#include "records/RecordLists.h"

#include <array>

namespace {
using C = ConditionSpec;
// Shared values for the RecordColumn entries below, so that code-like columns, long text columns
// and money columns get the same setting in every window.
constexpr int kCode = 110;
constexpr int kText = 160;
constexpr const char *kMoney = ",0.00";

// Expands to the thirteen customer columns that begin every grid. The first argument names the
// column shown under the type caption, and the second gives the caption of F_xuqiu. Entries with
// only two fields take the defaults of RecordColumn's remaining members.
#define KELMOR_CUSTOMER_GRID(type, xuqiu)                                                                              \
    {"F_code", "客户编号", kCode}, {"F_name", "客户名称", kText}, {type, "客户类型"}, {"F_hangYe", "行业类别", 140},       \
        {"F_laiyuan", "客户来源"}, {"F_country", "国家"}, {"F_province", "省份"}, {"F_city", "城市"},                     \
        {"F_postcode", "邮编"}, {"F_address", "地址", kText}, {"F_phone", "电话", kCode}, {"c_empName", "业务员"},        \
        {"F_xuqiu", xuqiu, 120}
// Customer columns, then the columns of the activity records.
constexpr RecordColumn kActivityGrid[] = {
    KELMOR_CUSTOMER_GRID("F_type", "需要"), {"F_date", "联系日期", 90}, {"F_caption", "联系主题", kText},
    {"F_empName", "跟进人"}, {"F_mode", "洽谈方式"}, {"F_mem", "活动描述", kText}, {"F_ZJmem", "活动总结", kText},
    {"F_IFgj", "是否继续跟进", 90},
};
// Passes c_type for the customer's type because this grid has its own later column named F_type.
// F_amount passes an empty format only so that it can reach the fifth field, which it sets to true
// as F_totalprice does.
constexpr RecordColumn kQuotationGrid[] = {
    KELMOR_CUSTOMER_GRID("c_type", "需要"), {"F_date", "报价日期", 90}, {"F_billcode", "报价单号", kCode},
    {"F_GDcode", "商品编号", kCode}, {"F_GDname", "商品名称", 120}, {"F_type", "类型"}, {"F_spec", "规格"}, {"F_unit", "单位"},
    {"F_price", "单价", 90, kMoney}, {"F_amount", "数量", 80, "", true}, {"F_totalprice", "金额", 100, kMoney, true},
    {"F_mem", "备注", kText},
};
// Both money columns use kMoney and set the trailing flag, as the quotation amounts do.
constexpr RecordColumn kContractGrid[] = {
    KELMOR_CUSTOMER_GRID("F_type", "客户需求"), {"F_date", "合同日期", 90}, {"F_empName", "经手人"},
    {"F_HTcode", "合同编号", kCode}, {"F_HTname", "合同名称", kText}, {"F_HTprice", "合同金额", 100, kMoney, true},
    {"F_YFprice", "已付金额", 100, kMoney, true}, {"F_HTstatus", "合同状态"}, {"F_HTmem", "合同主要内容", kText},
    {"F_mem", "备注", kText}, {"F_OperName", "录入人员"},
};
// Customer columns followed by the date, person, content and result of each visit.
constexpr RecordColumn kVisitGrid[] = {
    KELMOR_CUSTOMER_GRID("F_type", "客户需求"), {"F_date", "回访日期", 90}, {"F_empName", "回访人员"},
    {"F_mem1", "回访内容", kText}, {"F_mem2", "回访结果", kText},
};
// The only grid with a second date column, F_CLdate; kComplaintDates lists it for that reason.
constexpr RecordColumn kComplaintGrid[] = {
    KELMOR_CUSTOMER_GRID("F_type", "客户需求"), {"F_date", "投诉日期", 90}, {"F_EmpName", "接待人员"},
    {"F_mem1", "投诉内容", kText}, {"F_mem2", "处理结果", kText}, {"F_CLempName", "处理人员"}, {"F_CLdate", "处理日期", 90},
};
#undef KELMOR_CUSTOMER_GRID

// every member starts with the customer's code, name, type and industry
#define KELMOR_CUSTOMER_CONDITIONS                                                                                     \
    {C::Edit, "edtcode", "客户编号：", "c.F_code"}, {C::Edit, "edtName", "客户名称：", "c.F_name"},                       \
        {C::CodeList, "cbbtype", "客户类型：", "c.F_type", TextMatch::Prefix, "clttype"},                                 \
        {C::Industry, "edtHangye", "行业类别：", "c.F_hangye", TextMatch::Prefix}
// Each condition gives a kind, a widget name, a caption and a prefixed column to filter,
// optionally followed by a match mode and the name of a code list. The province and mode lists
// match by prefix.
constexpr ConditionSpec kActivityConditions[] = {
    KELMOR_CUSTOMER_CONDITIONS,
    {C::CodeList, "cbbProvince", "省    份：", "c.F_province", TextMatch::Prefix, "province"},
    {C::Salesperson, "cbbEmpname", "跟 进 人：", "lx.F_empName", TextMatch::Prefix},
    {C::CodeList, "cbbMode", "洽谈方式：", "lx.F_mode", TextMatch::Prefix, "mode"},
    {C::Edit, "edtMem", "活动描述：", "lx.F_mem"},
};
// Here the salesperson filters the customer's own c.F_empName. The item type list is the only
// condition that matches anywhere in the text rather than by prefix.
constexpr ConditionSpec kQuotationConditions[] = {
    KELMOR_CUSTOMER_CONDITIONS,
    {C::Salesperson, "cbbEmpname", "业 务 员：", "c.F_empName", TextMatch::Prefix},
    {C::Edit, "edtBillCode", "报价单号：", "bj.F_billCode"},
    {C::Edit, "edtGDname", "品    名：", "bj.F_GDname"},
    {C::CodeList, "cbbGDtype", "类    型：", "bj.F_type", TextMatch::Anywhere, "gdtype"},
};
constexpr ConditionSpec kContractConditions[] = {
    KELMOR_CUSTOMER_CONDITIONS,
    {C::Salesperson, "cbbEmpname", "业 务 员：", "c.F_empName", TextMatch::Prefix},
    {C::Edit, "edtHTcode", "合同编号：", "ht.F_HTcode"},
    {C::Edit, "edtHTname", "合同名称：", "ht.F_HTname"},
    {C::CodeList, "cbbHTstatus", "合同状态：", "ht.F_HTstatus", TextMatch::Prefix, "htstatus"},
};
// The visit person condition gives no TextMatch, so it takes ConditionSpec's default match, unlike
// the other Salesperson entries.
constexpr ConditionSpec kVisitConditions[] = {
    KELMOR_CUSTOMER_CONDITIONS,
    {C::CodeList, "cbbProvince", "省    份：", "c.F_province", TextMatch::Prefix, "province"},
    {C::Salesperson, "cbbEmpname", "回访人员：", "hf.F_empName"},
    {C::Edit, "edtMem1", "回访内容：", "hf.F_mem1"},
    {C::Edit, "edtMem2", "回访结果：", "hf.F_mem2"},
};
constexpr ConditionSpec kComplaintConditions[] = {
    KELMOR_CUSTOMER_CONDITIONS,
    {C::CodeList, "cbbProvince", "省    份：", "c.F_province", TextMatch::Prefix, "province"},
    {C::Salesperson, "cbbEmpname", "接待人员：", "ts.F_empName", TextMatch::Prefix},
    {C::Edit, "edtMem1", "投诉内容：", "ts.F_mem1"},
    {C::CodeList, "cbbCLempName", "处理人员：", "ts.F_CLempName", TextMatch::Prefix, "empname"},
};
#undef KELMOR_CUSTOMER_CONDITIONS

// Pairs a grid column name with a session number format. Only quotations and contracts have
// formats; the other members leave .formats at its default.
constexpr ColumnFormat kQuotationFormats[] = {
    {"F_price", SessionFormat::UnitPrice}, {"F_amount", SessionFormat::Quantity}, {"F_totalprice", SessionFormat::Money}};
constexpr ColumnFormat kContractFormats[] = {{"F_YFprice", SessionFormat::Money}};
// Columns named in emptyDateFields. Most windows list only F_date, while complaints also list
// F_CLdate.
constexpr const char *kDates[] = {"F_date"};
constexpr const char *kComplaintDates[] = {"F_date", "F_CLdate"};

// One row of members(). config() looks up the kind, and open() and the header's window classes use
// the config.
struct Member
{
    RecordKind kind;
    StatisticsConfig config;
};

// The statements are the record lists' own: the same rows, the same columns.
const std::array<Member, 5> &members()
{
    // The static local is built by the lambda once, on the first call, and C++ makes that
    // initialization thread-safe. Pointers that config() returns into it stay valid until the
    // program ends.
    static const std::array<Member, 5> list = [] {
        // Both helpers dereference RecordLists' result directly, which requires a configuration
        // for each kind used below.
        const auto sql = [](RecordKind k) { return RecordLists::config(k)->baseSql; };
        const auto first = [](RecordKind k) { return RecordLists::config(k)->customerFirstSql; };
        // Uses designated initializers, so members that are not named, such as .formats for
        // activities, visits and complaints, keep their defaults. The order of the entries is the
        // order config() searches.
        return std::array<Member, 5>{{
            {RecordKind::Activity,
             {.name = "TfrmLXdetailTj", .caption = "客户联系活动统计列表", .baseSql = sql(RecordKind::Activity), .customerFirstSql = first(RecordKind::Activity),
              .dateColumn = "lx.F_date", .dateCaption = "联系日期", .orderBy = "lx.F_date", .layout = "lxdetailtj",
              .exportTitle = "客户联系活动统计列表", .columns = kActivityGrid, .emptyDateFields = kDates,
              .scopeColumn = "c.F_empName", .reportTemplate = "frLXdetailTj.fr3", .conditions = kActivityConditions}},
            {RecordKind::Quotation,
             {.name = "TfrmBJdetailTj", .caption = "客户商品报价统计列表", .baseSql = sql(RecordKind::Quotation), .customerFirstSql = first(RecordKind::Quotation),
              .dateColumn = "bj.F_date", .dateCaption = "报价日期", .orderBy = "bj.F_date", .layout = "bjdetailtj",
              .exportTitle = "客户商品报价查询统计列表", .columns = kQuotationGrid, .emptyDateFields = kDates,
              .formats = kQuotationFormats, .scopeColumn = "c.F_empName", .reportTemplate = "frBJdetailTj.fr3",
              .conditions = kQuotationConditions}},
            {RecordKind::Contract,
             {.name = "TfrmHTdetailTJ", .caption = "客户合同查询统计列表", .baseSql = sql(RecordKind::Contract), .customerFirstSql = first(RecordKind::Contract),
              .dateColumn = "ht.F_date", .dateCaption = "合同日期", .orderBy = "ht.F_date", .layout = "htdetailtj",
              .exportTitle = "客户合同查询统计列表", .columns = kContractGrid, .emptyDateFields = kDates,
              .formats = kContractFormats, .scopeColumn = "c.F_empName", .reportTemplate = "frHTdetailTj.fr3",
              .conditions = kContractConditions}},
            {RecordKind::Visit,
             {.name = "TFrmHFdetailTJ", .caption = "客户回访记录统计列表", .baseSql = sql(RecordKind::Visit), .customerFirstSql = first(RecordKind::Visit),
              .dateColumn = "hf.F_date", .dateCaption = "回访日期", .orderBy = "hf.F_date", .layout = "hfdetailtj",
              .exportTitle = "客户回访记录查询统计列表", .columns = kVisitGrid, .emptyDateFields = kDates,
              .scopeColumn = "c.F_empName", .reportTemplate = "frHFdetailTj.fr3", .conditions = kVisitConditions}},
            {RecordKind::Complaint,
             {.name = "TFrmTSdetailTJ", .caption = "客户投诉反馈统计列表", .baseSql = sql(RecordKind::Complaint), .customerFirstSql = first(RecordKind::Complaint),
              .dateColumn = "ts.F_date", .dateCaption = "投诉日期", .orderBy = "ts.F_date", .layout = "tsdetailtj",
              .exportTitle = "维修统计列表", .columns = kComplaintGrid, .emptyDateFields = kComplaintDates,
              .scopeColumn = "c.F_empName", .reportTemplate = "frTSdetailTj.fr3", .conditions = kComplaintConditions}},
        }};
    }();
    // Returns the shared static array; callers never get a copy.
    return list;
}

// the commands by kind
constexpr std::pair<RecordKind, const char *> kCommands[] = {{RecordKind::Activity, "403"},
                                                             {RecordKind::Quotation, "404"},
                                                             {RecordKind::Contract, "405"},
                                                             {RecordKind::Visit, "407"},
                                                             {RecordKind::Complaint, "408"}};
} // namespace

namespace StatisticsLists {
// Searches the five members linearly. Returns null for any RecordKind not among them.
const StatisticsConfig *config(RecordKind kind)
{
    for (const Member &m : members())
        if (m.kind == kind)
            return &m.config;
    return nullptr;
}

// The window lives on the stack. execModal blocks until the window closes, so it is destroyed
// right after. A kind without a config opens nothing.
void open(RecordKind kind, QWidget *parent)
{
    if (const StatisticsConfig *c = config(kind)) {
        StatisticsWindow window(*c, parent);
        execModal(&window);
    }
}

// Converts each code string from Latin-1. Each lambda captures its own kind by value, and
// context.parent becomes the window's parent.
void registerCommands(CommandRegistry &commands)
{
    for (const auto &[kind, code] : kCommands)
        commands.add(QString::fromLatin1(code), [kind](CommandContext &context) { open(kind, context.parent); });
}
} // namespace StatisticsLists
