// Complaints (投诉反馈) of a customer and how they were handled.
#include "Kinds.h"

using namespace Kinds;

namespace {
using W = FieldWidget;
using C = ConditionSpec;

// the detail tab
// clang-format off
constexpr RecordColumn kColumns[] = {
    {"F_date", "投诉日期", kNarrow},    {"F_mem1", "投诉内容", kWide},        {"F_mem2", "处理结果", kWide},
    {"F_empname", "接待人员", kNarrow}, {"F_CLempname", "处理人员", kNarrow}, {"F_CLdate", "处理日期", kNarrow},
};
// clang-format on
// the edit windows, in the order their forms show the fields
constexpr RecordField kFields[] = {
    {.column = "F_date", .control = "dtpDate", .type = FieldType::Date, .label = "日    期："},
    {.column = "F_EmpName", .control = "cbbempname", .maxLength = 50, .label = "接待人员：", .widget = W::Salesperson},
    {.column = "F_CLempName", .control = "cbbCLempName", .maxLength = 50, .codeList = "empname", .label = "处理人员："},
    {.column = "F_CLdate", .control = "dtpCLdate", .type = FieldType::Date, .label = "处理日期：", .widget = W::OptionalDate},
    {.column = "F_mem1", .control = "Mem1", .type = FieldType::Memo, .trimmed = false, .label = "投诉内容："},
    {.column = "F_mem2", .control = "mem2", .type = FieldType::Memo, .trimmed = false, .label = "处理结果："},
};
// Both date columns of the complaint tab are listed, including the handling date F_CLdate, which
// the edit form shows as an optional date.
constexpr const char *kDates[] = {"F_date", "F_CLdate"};

// the list and statistics windows over every customer
constexpr const char *kRecordColumns = "ts.F_ID,ts.F_cltID,ts.F_date,ts.F_EmpName,ts.F_mem1,ts.F_mem2,ts.F_CLempName,ts.F_CLdate";
// clang-format off
constexpr RecordColumn kListColumns[] = {
    {"F_date", "投诉日期", 90}, {"F_EmpName", "接待人员"},
    {"F_mem1", "投诉内容", kWide}, {"F_mem2", "处理结果", kWide}, {"F_CLempName", "处理人员"}, {"F_CLdate", "处理日期", 90},
};
// clang-format on
constexpr SearchField kSearch[] = {{"投诉内容", "ts.F_mem1"}, {"处理结果", "ts.F_mem2"}};
// Both value kinds filter on ts columns: the receiver by ts.F_empName and the handler by
// ts.F_CLempName. Only the second one gives a fourth string, "处理人员", which differs from its
// caption.
constexpr ValueListKind kValues[] = {{"接待人员", "ts.F_empName", "empName"},
                                     {"投诉人员", "ts.F_CLempName", "empName", "处理人员"}};
// These are the statistics window's conditions, in panel order. The first is the customer's
// province, matched by prefix. Then come the receiving salesperson on ts.F_empName, a free-text
// box on the complaint content, and the handler from the "empname" code list matched by prefix.
constexpr ConditionSpec kConditions[] = {
    {C::CodeList, "cbbProvince", "省    份：", "c.F_province", TextMatch::Prefix, "province"},
    {C::Salesperson, "cbbEmpname", "接待人员：", "ts.F_empName", TextMatch::Prefix},
    {C::Edit, "edtMem1", "投诉内容：", "ts.F_mem1"},
    {C::CodeList, "cbbCLempName", "处理人员：", "ts.F_CLempName", TextMatch::Prefix, "empname"},
};
// The list and statistics windows pass both date columns as their emptyDateFields.
constexpr const char *kListDates[] = {"F_date", "F_CLdate"};
} // namespace

// The statics are built once on the first call. list and statistics are referenced by address from
// kind, so they live for the whole program.
const RecordKindInfo &Kinds::complaint()
{
    // The list and statistics windows share one select over t_TSrec aliased ts.
    static const CustomerRecordList::Statements sql = CustomerRecordList::statements("t_TSrec", "ts", kRecordColumns);
    // The list window filters and orders by ts.F_date and scopes rows by the customer's
    // c.F_empName. Its delete question names the receiver {F_empName}, while the detail tab's
    // question below names the date.
    static const RecordListConfig list{.kind = RecordKind::Complaint,
                                       .core = {.name = "TfrmTouSuMan",
                                                .caption = "客户投诉反馈记录管理",
                                                .sql = sql.sql,
                                                .customerFirstSql = sql.customerFirstSql,
                                                .dateColumn = "ts.F_date",
                                                .dateCaption = "联系日期：自",
                                                .orderBy = "ts.F_date",
                                                .columns = CustomerRecordList::columns("F_type", "客户需求", kListColumns),
                                                .emptyDateFields = kListDates,
                                                .scopeColumn = "c.F_empName",
                                                .layout = "TouSuMan",
                                                .exportTitle = "客户投诉反馈统计列表",
                                                .reportTemplate = "frTouSuMan.fr3"},
                                       .searchFields = kSearch,
                                       .valueKinds = kValues,
                                       .deleteQuestion = "真的要删除接待人员为 {F_empName}的投诉记录吗？"};
    // The statistics window reuses the list's statement, date column, columns and scope. It sets
    // its own caption "投诉日期" for the date pair and adds the four conditions from kConditions.
    static const StatisticsConfig statistics{.core = {.name = "TFrmTSdetailTJ",
                                                      .caption = "客户投诉反馈统计列表",
                                                      .sql = sql.sql,
                                                      .customerFirstSql = sql.customerFirstSql,
                                                      .dateColumn = "ts.F_date",
                                                      .dateCaption = "投诉日期",
                                                      .orderBy = "ts.F_date",
                                                      .columns = CustomerRecordList::columns("F_type", "客户需求", kListColumns),
                                                      .emptyDateFields = kListDates,
                                                      .scopeColumn = "c.F_empName",
                                                      .layout = "tsdetailtj",
                                                      .exportTitle = "维修统计列表",
                                                      .reportTemplate = "frTSdetailTj.fr3"},
                                             .conditions = CustomerRecordList::conditions(kConditions)};
    // Unlike activity and call, this kind sets no .order. The fourth item in messages, F_EmpName,
    // is given with the fifth, the message shown when the receiver's name is empty.
    static const RecordKindInfo kind{.kind = RecordKind::Complaint,
                                     .table = "t_TSrec",
                                     .detailTab = 7,
                                     .tabCaption = " 投诉反馈 ",
                                     .listCaption = "投诉反馈",
                                     .icon = "face-sad",
                                     .detailLayout = "detail8",
                                     .exportTitle = "投诉反馈记录",
                                     .messages = {"请先选择要增加投诉记录的客户！", "此表为空，没有客户投诉记录需要修改！",
                                                  "真的要删除当前{F_date}日的用户投诉记录吗？", "F_EmpName",
                                                  "接待人员名称不能为空！"},
                                     .columns = kColumns,
                                     .emptyDateFields = kDates,
                                     .edit = {.fields = kFields,
                                              .caption = "客户投诉记录",
                                              .tabWindow = "TfrmTousuEdit",
                                              .listWindow = "TFrmTouSuEdit1",
                                              .listCaption = "客户投诉反馈记录",
                                              .listSection = "  投诉反馈记录  "},
                                     .list = &list,
                                     .statistics = &statistics,
                                     .commands = {.list = {216}, .statistics = {408}}};
    // Returns the same static object on every call.
    return kind;
}
