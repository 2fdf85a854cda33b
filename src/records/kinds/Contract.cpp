// Contracts (合同管理) with a customer, their amount and what is paid.
#include "Kinds.h"

using namespace Kinds;

namespace {
using W = FieldWidget;
using C = ConditionSpec;

// the detail tab
// clang-format off
constexpr RecordColumn kColumns[] = {
    {"F_date", "签订日期", kNarrow},   {"F_HTcode", "合同编号", kCode},  {"F_HTname", "合同名称", kNarrow},
    {"F_empName", "经手人", kNarrow},  {"F_HTprice", "合同金额", kNarrow, kMoney, true},
    {"F_YFprice", "已付金额", kNarrow, kMoney, true}, {"F_HTstatus", "合同状态", kNarrow},
    {"F_filePath", "文件路径", kNarrow}, {"F_HTmem", "主要内容", kWide}, {"F_mem", "备注", kWide},
    {"F_operName", "录入人员", kNarrow},
};
// clang-format on
// the edit windows, in the order their forms show the fields
constexpr RecordField kFields[] = {
    {.column = "F_date", .control = "dtpDate", .type = FieldType::Date, .label = "日    期："},
    {.column = "F_empName", .control = "cbbEmpName", .maxLength = 50, .label = "经 手 人：", .widget = W::Salesperson},
    {.column = "F_HTcode", .control = "edtHTcode", .maxLength = 50, .label = "合同编号："},
    {.column = "F_HTname", .control = "edtHTname", .maxLength = 255, .label = "合同名称："},
    {.column = "F_HTprice",
     .control = "ceHTprice",
     .type = FieldType::Number,
     .label = "合同金额：",
     .format = SessionFormat::Money},
    {.column = "F_YFprice",
     .control = "ceYFprice",
     .type = FieldType::Number,
     .label = "已付款额：",
     .format = SessionFormat::Money},
    {.column = "F_HTstatus", .control = "cbbHTstatus", .maxLength = 50, .codeList = "htstatus", .label = "合同状态："},
    {.column = "F_OperName", .control = "edtOperName", .maxLength = 50, .label = "录入人员：", .widget = W::Operator},
    {.column = "F_filepath",
     .control = "edtfilepath",
     .maxLength = 255,
     .label = "文件路径：",
     .widget = W::FilePath,
     .wide = true},
    {.column = "F_HTmem", .control = "memHT", .type = FieldType::Memo, .trimmed = false, .label = "主要内容："},
    {.column = "F_mem", .control = "mem", .type = FieldType::Memo, .trimmed = false, .label = "备    注："},
};
// The detail tab's date column, F_date, which is also the Date field dtpDate. The list and
// statistics windows keep their own kListDates with the same bare name, because the joined
// statement returns ht.F_date under that name.
constexpr const char *kDates[] = {"F_date"};

// the list and statistics windows over every customer
constexpr const char *kRecordColumns =
    "ht.F_ID,ht.F_cltID,ht.F_date,ht.F_empName,ht.F_HTcode,ht.F_HTname,ht.F_HTprice,ht.F_YFprice,ht.F_HTstatus,ht.F_filepath,ht.F_HTmem,ht.F_mem,ht.F_OperName";
// clang-format off
constexpr RecordColumn kListColumns[] = {
    {"F_date", "合同日期", 90}, {"F_empName", "经手人"},
    {"F_HTcode", "合同编号", kCode}, {"F_HTname", "合同名称", kWide}, {"F_HTprice", "合同金额", 100, kMoney, true},
    {"F_YFprice", "已付金额", 100, kMoney, true}, {"F_HTstatus", "合同状态"}, {"F_HTmem", "合同主要内容", kWide},
    {"F_mem", "备注", kWide}, {"F_OperName", "录入人员"},
};
// clang-format on
constexpr SearchField kSearch[] = {
    {"合同编号", "ht.F_HTcode"}, {"合同名称", "ht.F_HTname"}, {"主要内容", "ht.F_HTmem"}, {"备    注", "ht.F_mem"}};
// Value lists the list window offers. Each one pairs a caption with the column it reads, under the
// ht alias of the joined statement, and a list name. The name htstatus is the same code list that
// the cbbHTstatus edit field and the status condition use.
constexpr ValueListKind kValues[] = {{"合同状态", "ht.F_HTstatus", "htstatus"}, {"经 手 人", "ht.F_empName", "empName"}};
constexpr ConditionSpec kConditions[] = {
    {C::Salesperson, "cbbEmpname", "业 务 员：", "c.F_empName", TextMatch::Prefix},
    {C::Edit, "edtHTcode", "合同编号：", "ht.F_HTcode"},
    {C::Edit, "edtHTname", "合同名称：", "ht.F_HTname"},
    {C::CodeList, "cbbHTstatus", "合同状态：", "ht.F_HTstatus", TextMatch::Prefix, "htstatus"},
};
// Column formats for the statistics window: only F_YFprice is tied to the session's Money format
// here.
constexpr ColumnFormat kFormats[] = {{"F_YFprice", SessionFormat::Money}};
constexpr const char *kListDates[] = {"F_date"};
} // namespace

// Builds the shared statements and the list, statistics and kind descriptors together on the first
// call. Because they are function-local statics, the pointers from kind to list and statistics
// stay valid for the whole run.
const RecordKindInfo &Kinds::contract()
{
    // Initialised first, because the two configs below copy its strings. With the default customer
    // type, sql.sql reads "select c.F_code,c.F_name,c.F_type,...,ht.F_ID,...,ht.F_OperName FROM
    // t_HTrec as ht Left join t_client as c on ht.F_cltID = c.F_cltID and c.F_cltID > 0 where
    // (1=1) ". The alias ht must match every ht. prefix in kRecordColumns, kSearch, kValues and
    // kConditions, and in the date and order columns.
    static const CustomerRecordList::Statements sql = CustomerRecordList::statements("t_HTrec", "ht", kRecordColumns);
    // The list window over every customer's contracts. The contract has no type column, so the
    // customer's type comes back under its own name F_type, and the grid's customer-type column
    // reads F_type. The customer's need column is titled 客户需求.
    static const RecordListConfig list{.kind = RecordKind::Contract,
                                       .core = {.name = "TfrmHeTongMan",
                                                .caption = "客户合同管理",
                                                .sql = sql.sql,
                                                .customerFirstSql = sql.customerFirstSql,
                                                .dateColumn = "ht.F_date",
                                                .dateCaption = "联系日期：自",
                                                .orderBy = "ht.F_date",
                                                .columns = CustomerRecordList::columns("F_type", "客户需求", kListColumns),
                                                .emptyDateFields = kListDates,
                                                .scopeColumn = "c.F_empName",
                                                .layout = "HeTongMan",
                                                .exportTitle = "客户合同信息列表",
                                                .reportTemplate = "frHeTongMan.fr3"},
                                       .searchFields = kSearch,
                                       .valueKinds = kValues,
                                       .deleteQuestion = "真的要删除当前合同 {F_HTname} 吗？"};
    // The statistics window shares the list's statement and grid. In place of search fields and
    // value lists, it takes the eight combined conditions and kFormats.
    static const StatisticsConfig statistics{.core = {.name = "TfrmHTdetailTJ",
                                                      .caption = "客户合同查询统计列表",
                                                      .sql = sql.sql,
                                                      .customerFirstSql = sql.customerFirstSql,
                                                      .dateColumn = "ht.F_date",
                                                      .dateCaption = "合同日期",
                                                      .orderBy = "ht.F_date",
                                                      .columns = CustomerRecordList::columns("F_type", "客户需求", kListColumns),
                                                      .emptyDateFields = kListDates,
                                                      .scopeColumn = "c.F_empName",
                                                      .layout = "htdetailtj",
                                                      .exportTitle = "客户合同查询统计列表",
                                                      .reportTemplate = "frHTdetailTj.fr3"},
                                             .conditions = CustomerRecordList::conditions(kConditions),
                                             .formats = kFormats};
    // The customer-tab descriptor, ordered by F_date. Its five messages are: no customer chosen to
    // add to; an empty table on edit; the delete question, with {F_HTname} filled from the current
    // row; the column F_HTname; and the text shown when that column is empty. kFields serves both
    // the tab window TfrmHeTongEdit and the list's TfrmHeTongEdit1.
    static const RecordKindInfo kind{.kind = RecordKind::Contract,
                                     .table = "t_HTrec",
                                     .order = "F_date",
                                     .detailTab = 4,
                                     .tabCaption = " 合同管理 ",
                                     .listCaption = "合同管理",
                                     .icon = "x-office-document",
                                     .detailLayout = "detail5",
                                     .exportTitle = "合同管理记录",
                                     .messages = {"请先选择要增加合同档案的客户！", "此表为空，没有合同记录需要修改！",
                                                  "真的要删除当前合同 {F_HTname} 吗？", "F_HTname", "合同名称不能为空！"},
                                     .columns = kColumns,
                                     .emptyDateFields = kDates,
                                     .edit = {.fields = kFields,
                                              .caption = "客户合同记录",
                                              .tabWindow = "TfrmHeTongEdit",
                                              .listWindow = "TfrmHeTongEdit1",
                                              .listCaption = "客户合同信息",
                                              .listSection = "  客户合同信息  "},
                                     .list = &list,
                                     .statistics = &statistics,
                                     .commands = {.list = {213}, .statistics = {405}}};
    return kind;
}
