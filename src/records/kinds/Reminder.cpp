// Reminders (事务提醒) of what is due with a customer.
#include "Kinds.h"

using namespace Kinds;

namespace {
// clang-format off
constexpr RecordColumn kColumns[] = {
    {"F_awokeDate", "提醒日期", kNarrow}, {"F_awokeTime", "提醒时间", kNarrow}, {"F_caption", "事务主题", kWide},
    {"F_mem1", "详细描述", kWide},        {"F_editDate", "录入日期", kNarrow},  {"F_operName", "录入人员", kNarrow},
};
// clang-format on
constexpr const char *kDates[] = {"F_awokeDate"};
// The reminders have a number of days ahead, not a date pair: a range
// given to the report tool bounds the reminder date.
const char *const kDue = "select c.F_ID,c.F_cltID,c.F_code,c.F_name,c.F_type,c.F_HangYe,"
                         "c.F_good,c.F_xuqiu,c.F_empName,t.F_awokeDate,t.F_awokeTime,"
                         "t.F_caption,t.F_mem1,t.F_editDate,t.F_operName,{dueDays} as f_num "
                         "from t_TXrec as t left join t_client as c on t.F_cltID = c.F_cltID where (1=1) ";
} // namespace

// Builds the reminder record kind once, in a function-local static, and hands every caller a
// reference to that same object. The object refers to the namespace-scope arrays and the local
// print table. Both live for the whole program, so the reference stays valid.
const RecordKindInfo &Kinds::reminder()
{
    // The one print template runs kDue and bounds it on t.F_awokeDate. A date range in the report
    // tool therefore picks reminders by the day they fall due. Rows come out grouped by customer
    // (c.F_ID), then by reminder date.
    static const PrintTemplate print[] = {
        {.name = "frAwokeFx.fr3",
         .caption = "业务提醒",
         .sql = QString::fromUtf8(kDue),
         .dateColumn = "t.F_awokeDate",
         .orderBy = "c.F_ID,t.F_awokeDate"},
    };
    // The list is sorted by the entry date F_editDate, while the report sorts by reminder date.
    // Only F_awokeDate is listed as an empty-date field. The delete question carries a
    // {F_editdate} placeholder. No edit block is given here.
    static const RecordKindInfo kind{.kind = RecordKind::Reminder,
                                     .table = "t_TXrec",
                                     .order = "F_editDate",
                                     .detailTab = 9,
                                     .tabCaption = " 事务提醒 ",
                                     .listCaption = "事务提醒",
                                     .icon = "appointment-new",
                                     .detailLayout = "detail10",
                                     .exportTitle = "事务提醒记录",
                                     .messages = {"请先选择要增加成交记录的客户！", "此表为空，没有事务提醒记录需要修改！",
                                                  "真的要删除当前{F_editdate}日的事务提醒记录吗？"},
                                     .columns = kColumns,
                                     .emptyDateFields = kDates,
                                     .print = print};
    return kind;
}
