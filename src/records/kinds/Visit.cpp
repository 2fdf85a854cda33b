// After-sales visits (售后回访) to a customer.
#include "Kinds.h"

using namespace Kinds;

namespace {
using W = FieldWidget;
using C = ConditionSpec;

// the detail tab
// clang-format off
constexpr RecordColumn kColumns[] = {
    {"F_date", "回访日期", kNarrow}, {"F_empname", "回访人员", kNarrow}, {"F_mem1", "回访内容", kWide}, {"F_mem2", "回访成果", kWide},
};
// clang-format on
// the edit windows, in the order their forms show the fields
constexpr RecordField kFields[] = {
    {.column = "F_date", .control = "dtpDate", .type = FieldType::Date, .label = "日    期："},
    {.column = "F_EmpName", .control = "cbbempname", .maxLength = 50, .label = "回访人员：", .widget = W::Salesperson},
    {.column = "F_mem1", .control = "Mem1", .type = FieldType::Memo, .trimmed = false, .label = "回访内容："},
    {.column = "F_mem2", .control = "mem2", .type = FieldType::Memo, .trimmed = false, .label = "回访成果："},
};

// the list and statistics windows over every customer
constexpr const char *kRecordColumns = "hf.F_ID,hf.F_cltID,hf.F_date,hf.F_empName,hf.F_mem1,hf.F_mem2";
// clang-format off
constexpr RecordColumn kListColumns[] = {
    {"F_date", "回访日期", 90}, {"F_empName", "回访人员"},
    {"F_mem1", "回访内容", kWide}, {"F_mem2", "回访结果", kWide},
};
// clang-format on
constexpr SearchField kSearch[] = {{"回访内容", "hf.F_mem1"}, {"回访结果", "hf.F_mem2"}};
// There is one value-list kind, captioned 回访人员, over the column hf.F_empName with the key empName.
constexpr ValueListKind kValues[] = {{"回访人员", "hf.F_empName", "empName"}};
// These are the statistics window's conditions. Province is matched by prefix against
// c.F_province, using the province code list. Visitor name uses the salesperson picker. Visit
// content and visit result are free-text edits. The hf. columns are the visit table alias passed
// to CustomerRecordList::statements below.
constexpr ConditionSpec kConditions[] = {
    {C::CodeList, "cbbProvince", "省    份：", "c.F_province", TextMatch::Prefix, "province"},
    {C::Salesperson, "cbbEmpname", "回访人员：", "hf.F_empName"},
    {C::Edit, "edtMem1", "回访内容：", "hf.F_mem1"},
    {C::Edit, "edtMem2", "回访结果：", "hf.F_mem2"},
};
// F_date is the only empty-date field in both the list and the statistics windows.
constexpr const char *kListDates[] = {"F_date"};
} // namespace

// Builds four function-local statics in order: the statements, the list config, the statistics
// config and the kind. The kind stores the list and statistics configs by address, which is only
// sound because they are statics that outlive every caller.
const RecordKindInfo &Kinds::visit()
{
    // The statements are built once, from the table t_HFrec, the alias hf and kRecordColumns. The
    // list and the statistics window both take sql and customerFirstSql from here, so they query
    // the same rows. They differ only in captions, layout, the caption of the customer F_type
    // column, and the statistics conditions.
    static const CustomerRecordList::Statements sql = CustomerRecordList::statements("t_HFrec", "hf", kRecordColumns);
    // The list window sorts and filters by visit date and is scoped by the customer's salesperson
    // column c.F_empName. The delete question names the visitor through the {F_empName}
    // placeholder.
    static const RecordListConfig list{.kind = RecordKind::Visit,
                                       .core = {.name = "TfrmHuiFangMan",
                                                .caption = "客户售后回访记录管理",
                                                .sql = sql.sql,
                                                .customerFirstSql = sql.customerFirstSql,
                                                .dateColumn = "hf.F_date",
                                                .dateCaption = "联系日期：自",
                                                .orderBy = "hf.F_date",
                                                .columns = CustomerRecordList::columns("F_type", "需要", kListColumns),
                                                .emptyDateFields = kListDates,
                                                .scopeColumn = "c.F_empName",
                                                .layout = "HuiFangMan",
                                                .exportTitle = "客户回访记录统计列表",
                                                .reportTemplate = "frHuiFangMan.fr3"},
                                       .searchFields = kSearch,
                                       .valueKinds = kValues,
                                       .deleteQuestion = "真的要删除回访人员为 {F_empName}的回访记录吗？"};
    // The statistics window reuses the list's SQL, date column, order and empty-date fields. It
    // titles the F_type column 客户需求 and adds the condition controls built from kConditions.
    static const StatisticsConfig statistics{.core = {.name = "TFrmHFdetailTJ",
                                                      .caption = "客户回访记录统计列表",
                                                      .sql = sql.sql,
                                                      .customerFirstSql = sql.customerFirstSql,
                                                      .dateColumn = "hf.F_date",
                                                      .dateCaption = "回访日期",
                                                      .orderBy = "hf.F_date",
                                                      .columns = CustomerRecordList::columns("F_type", "客户需求", kListColumns),
                                                      .emptyDateFields = kListDates,
                                                      .scopeColumn = "c.F_empName",
                                                      .layout = "hfdetailtj",
                                                      .exportTitle = "客户回访记录查询统计列表",
                                                      .reportTemplate = "frHFdetailTj.fr3"},
                                             .conditions = CustomerRecordList::conditions(kConditions)};
    // Unlike the other kinds in these files, the messages carry two extra entries: the column
    // F_EmpName and the message for an empty visitor name. The edit block names a tab window and a
    // separate list window, TfrmHuiFangEdit1. Commands are 215 for the list and 407 for
    // statistics.
    static const RecordKindInfo kind{.kind = RecordKind::Visit,
                                     .table = "t_HFrec",
                                     .order = "F_date",
                                     .detailTab = 6,
                                     .tabCaption = " 售后回访 ",
                                     .listCaption = "售后回访",
                                     .icon = "contact-new",
                                     .detailLayout = "detail7",
                                     .exportTitle = "售后回访记录",
                                     .messages = {"请先选择要增加售后回访记录的客户！", "此表为空，没有售后回访记录需要修改！",
                                                  "真的要删除当前{F_date}日的售后回访记录吗？", "F_EmpName",
                                                  "回访人员名称不能为空！"},
                                     .columns = kColumns,
                                     .edit = {.fields = kFields,
                                              .caption = "客户回访记录",
                                              .tabWindow = "TfrmHuiFangEdit",
                                              .listWindow = "TfrmHuiFangEdit1",
                                              .listCaption = "售后回访记录",
                                              .listSection = "  售后回访记录  "},
                                     .list = &list,
                                     .statistics = &statistics,
                                     .commands = {.list = {215}, .statistics = {407}}};
    // Returns the same static object on every call.
    return kind;
}
