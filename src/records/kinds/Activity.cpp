// Activities (业务活动): contacts with a customer and their follow-ups.
#include "Kinds.h"

using namespace Kinds;

namespace {
using W = FieldWidget;
using C = ConditionSpec;

// the detail tab
// clang-format off
constexpr RecordColumn kColumns[] = {
    {"F_date", "日期", kNarrow},          {"F_caption", "主题", kWide},     {"F_EmpName", "跟进人", kNarrow},
    {"f_Mode", "洽谈方式", kNarrow},      {"F_mem", "活动描述", kWide},     {"F_ZJmem", "活动总结", kWide},
    {"F_IFgj", "是否再次跟进", kNarrow},
};
// clang-format on
// the edit windows, in the order their forms show the fields
constexpr RecordField kFields[] = {
    {.column = "F_date", .control = "dtpDate", .type = FieldType::Date, .label = "日    期："},
    {.column = "F_caption", .control = "cbbCaption", .maxLength = 255, .codeList = "caption", .label = "主    题："},
    {.column = "F_EmpName", .control = "cbbEmpName", .maxLength = 50, .label = "跟 进 人：", .widget = W::Salesperson},
    {.column = "F_mode", .control = "cbbMode", .maxLength = 50, .codeList = "mode", .label = "洽谈方式："},
    {.column = "F_mem", .control = "Mem", .type = FieldType::Memo, .trimmed = false, .label = "活动描述："},
    {.column = "F_ZJmem", .control = "memZJ", .type = FieldType::Memo, .maxLength = 50, .trimmed = false, .label = "活动总结："},
    {.column = "F_IFgj", .control = "cbIFgj", .type = FieldType::Flag, .label = "是否需要再次跟进"},
    {.column = "F_OperName", .control = "edtOperName", .maxLength = 50, .label = "录入人员：", .widget = W::Operator},
};
// These are the detail tab's emptyDateFields; this kind's tab names only F_awokeDate here.
constexpr const char *kDates[] = {"F_awokeDate"};

// the list and statistics windows over every customer
constexpr const char *kRecordColumns =
    "lx.F_ID,lx.F_cltID,lx.F_date,lx.F_caption,lx.F_empName,lx.F_mode,lx.F_mem,lx.F_OperName,lx.F_ZJmem,lx.F_IFgj";
// clang-format off
constexpr RecordColumn kListColumns[] = {
    {"F_date", "联系日期", 90}, {"F_caption", "联系主题", kWide},
    {"F_empName", "跟进人"}, {"F_mode", "洽谈方式"}, {"F_mem", "活动描述", kWide}, {"F_ZJmem", "活动总结", kWide},
    {"F_IFgj", "是否继续跟进", 90},
};
// clang-format on
constexpr SearchField kSearch[] = {{"活动描述", "lx.F_mem"}, {"活动总结", "lx.F_ZJmem"}};
// These kinds feed the list window's value panel. Each gives the caption shown in the drop-down
// and the lx column that a chosen value is matched against, followed by a further name.
constexpr ValueListKind kValues[] = {
    {"联系主题", "lx.F_caption", "caption"}, {"跟 进 人", "lx.F_empName", "empName"}, {"洽谈方式", "lx.F_mode", "mode"}};
// These are the statistics window's conditions, in panel order. The first is a province code list
// matched by prefix against the joined customer's c.F_province. Next come a salesperson drop-down
// and the "mode" code list on the record's lx columns, both matched by prefix. The last is a
// free-text box on lx.F_mem that gives no match, unlike the other three.
constexpr ConditionSpec kConditions[] = {
    {C::CodeList, "cbbProvince", "省    份：", "c.F_province", TextMatch::Prefix, "province"},
    {C::Salesperson, "cbbEmpname", "跟 进 人：", "lx.F_empName", TextMatch::Prefix},
    {C::CodeList, "cbbMode", "洽谈方式：", "lx.F_mode", TextMatch::Prefix, "mode"},
    {C::Edit, "edtMem", "活动描述：", "lx.F_mem"},
};
// The list and statistics windows both pass F_date as their emptyDateFields.
constexpr const char *kListDates[] = {"F_date"};
} // namespace

// The configs are function-local statics, built once on the first call; every later call returns
// the same object. list and statistics are referenced by address from kind, which is safe only
// because they are statics too.
const RecordKindInfo &Kinds::activity()
{
    // One statements() result is shared by the list and statistics windows, so both run the same
    // select over t_LXrec aliased lx, together with its customer-first form.
    static const CustomerRecordList::Statements sql = CustomerRecordList::statements("t_LXrec", "lx", kRecordColumns);
    // The list window filters by lx.F_date, orders by it, and scopes rows by the customer's
    // c.F_empName. It adds full-text search on the two memo columns, the value panel kinds and a
    // delete question that names the record's F_caption.
    static const RecordListConfig list{.kind = RecordKind::Activity,
                                       .core = {.name = "TfrmActivityMan",
                                                .caption = "客户联系活动管理",
                                                .sql = sql.sql,
                                                .customerFirstSql = sql.customerFirstSql,
                                                .dateColumn = "lx.F_date",
                                                .dateCaption = "联系日期：自",
                                                .orderBy = "lx.F_date",
                                                .columns = CustomerRecordList::columns("F_type", "需要", kListColumns),
                                                .emptyDateFields = kListDates,
                                                .scopeColumn = "c.F_empName",
                                                .layout = "ActivityMan",
                                                .saveLayout = "activityMan",
                                                .exportTitle = "客户联系活动列表",
                                                .reportTemplate = "frActivityMan.fr3"},
                                       .searchFields = kSearch,
                                       .valueKinds = kValues,
                                       .deleteQuestion = "真的要删除联系主题为 {F_caption}的业务联系记录吗？"};
    // The statistics window reuses the list's statement, date column, order, columns and scope. It
    // differs in its name, caption, layout and report, and it adds the conditions built from
    // kConditions. No saveLayout is given for it.
    static const StatisticsConfig statistics{.core = {.name = "TfrmLXdetailTj",
                                                      .caption = "客户联系活动统计列表",
                                                      .sql = sql.sql,
                                                      .customerFirstSql = sql.customerFirstSql,
                                                      .dateColumn = "lx.F_date",
                                                      .dateCaption = "联系日期",
                                                      .orderBy = "lx.F_date",
                                                      .columns = CustomerRecordList::columns("F_type", "需要", kListColumns),
                                                      .emptyDateFields = kListDates,
                                                      .scopeColumn = "c.F_empName",
                                                      .layout = "lxdetailtj",
                                                      .exportTitle = "客户联系活动统计列表",
                                                      .reportTemplate = "frLXdetailTj.fr3"},
                                             .conditions = CustomerRecordList::conditions(kConditions)};
    // The record kind ties together the detail tab, the edit windows, the list window and the
    // statistics window. In messages, the delete question names the record by {F_date}, and the
    // fourth item, F_caption, is given with the fifth, the message shown when the follow-up topic
    // is empty.
    static const RecordKindInfo kind{.kind = RecordKind::Activity,
                                     .table = "t_LXrec",
                                     .order = "F_date",
                                     .detailTab = 1,
                                     .tabCaption = " 业务活动 ",
                                     .listCaption = "业务活动",
                                     .icon = "x-office-calendar",
                                     .detailLayout = "detail2",
                                     .exportTitle = "业务联系记录",
                                     .messages = {"请先选择要增加业务活动记录的客户！", "此表为空，没有业务活动记录需要修改！",
                                                  "真的要删除当前{F_date}日的业务联系记录吗？", "F_caption",
                                                  "跟进主题不能为空！"},
                                     .columns = kColumns,
                                     .emptyDateFields = kDates,
                                     .edit = {.fields = kFields,
                                              .caption = "业务联系",
                                              .tabWindow = "TFrmActivityEdit",
                                              .listWindow = "TFrmActivityEdit1",
                                              .listCaption = "联系活动记录",
                                              .listSection = "  联系活动记录  "},
                                     .list = &list,
                                     .statistics = &statistics,
                                     .commands = {.list = {211}, .statistics = {403}}};
    // Returns the same static object on every call.
    return kind;
}
