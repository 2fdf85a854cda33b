// Quotations (商品报价): goods offered to a customer at a price.
#include "Kinds.h"

using namespace Kinds;

namespace {
using W = FieldWidget;
using C = ConditionSpec;

// the detail tab
// clang-format off
constexpr RecordColumn kColumns[] = {
    {"F_date", "报价日期", kNarrow},  {"F_GDcode", "货品编号", kCode},        {"F_GDname", "货品名称", kNarrow},
    {"F_type", "类型", kNarrow},      {"F_spec", "规格", kNarrow},              {"F_unit", "单位", kNarrow},
    {"F_amount", "数量", kNarrow, "", true}, {"F_price", "单价", kNarrow, kMoney}, {"F_totalPrice", "金额", kNarrow, kMoney, true},
    {"F_mem", "备注", kWide},         {"F_billcode", "报价单号", kCode},      {"F_filepath", "报价文件路径", kNarrow},
    {"F_OperName", "录入人员", kNarrow},
};
// clang-format on
// the edit windows, in the order their forms show the fields
constexpr RecordField kFields[] = {
    {.column = "F_date", .control = "dtpDate", .type = FieldType::Date, .label = "日    期："},
    {.column = "F_billcode", .control = "edtbillcode", .maxLength = 255, .label = "报价单号："},
    {.column = "F_GDcode", .control = "cbeGDcode", .maxLength = 50, .label = "编    号：", .widget = W::GoodsCode},
    {.column = "F_GDname", .control = "edtGDname", .maxLength = 50, .label = "名    称：", .widget = W::ReadOnly},
    // the list edit window's edtType shows the customer's type
    {.column = "F_type",
     .control = "edtType",
     .maxLength = 200,
     .label = "类    型：",
     .widget = W::ReadOnly,
     .listControl = "edtGDtype"},
    {.column = "F_spec", .control = "edtSpec", .maxLength = 200, .label = "规    格：", .widget = W::ReadOnly},
    {.column = "F_unit", .control = "edtUnit", .maxLength = 50, .label = "单    位：", .widget = W::ReadOnly},
    {.column = "F_price",
     .control = "cePrice",
     .type = FieldType::Number,
     .label = "单    价：",
     .format = SessionFormat::UnitPrice},
    {.column = "F_amount",
     .control = "rceAmount",
     .type = FieldType::Number,
     .label = "数    量：",
     .format = SessionFormat::Quantity},
    {.column = "F_totalprice",
     .control = "ceTotalprice",
     .type = FieldType::Number,
     .label = "金    额：",
     .format = SessionFormat::Money},
    {.column = "F_OperName", .control = "edtOperName", .maxLength = 50, .label = "登记人员：", .widget = W::Operator},
    {.column = "F_filepath",
     .control = "edtfilepath",
     .maxLength = 255,
     .label = "文件路径：",
     .widget = W::FilePath,
     .wide = true},
    {.column = "F_mem", .control = "Mem", .type = FieldType::Memo, .trimmed = false, .label = "备    注："},
};

// the list and statistics windows over every customer
constexpr const char *kRecordColumns =
    "bj.F_ID,bj.F_cltID,bj.F_date,bj.F_billcode,bj.F_GDcode,bj.F_GDname,bj.F_type,bj.F_spec,bj.F_unit,bj.F_price,bj.F_amount,bj.F_totalprice,bj.F_filepath,bj.F_mem,bj.F_operName";
// clang-format off
constexpr RecordColumn kListColumns[] = {
    {"F_date", "报价日期", 90}, {"F_billcode", "报价单号", kCode},
    {"F_GDcode", "商品编号", kCode}, {"F_GDname", "商品名称", 120}, {"F_type", "类型"}, {"F_spec", "规格"}, {"F_unit", "单位"},
    {"F_price", "单价", 90, kMoney}, {"F_amount", "数量", 80, "", true}, {"F_totalprice", "金额", 100, kMoney, true},
    {"F_mem", "备注", kWide},
};
// clang-format on
constexpr SearchField kSearch[] = {
    {"报价单号", "bj.F_billcode"}, {"商品编号", "bj.F_GDcode"}, {"商品名称", "bj.F_GDname"}, {"备    注", "bj.F_mem"}};
// The single value list, of goods names. It names no code list and gives its own statement
// instead. That statement reads every distinct non-empty F_GDname from t_BJrec in name order, so
// the names A, A, B and an empty one give A and B. It uses the table without the bj alias.
constexpr ValueListKind kValues[] = {
    {"商品名称", "bj.F_GDname", "", "", "select distinct F_GDname from t_BJrec where (F_GDname <> '') order by F_GDname"}};
// Appended after the customer's four conditions. The salesperson row tests the customer's
// c.F_empName by prefix. The goods-type row uses the gdtype code list, as the goods' own type
// field does, and matches anywhere in bj.F_type: 钢 finds 不锈钢, where a prefix match would not.
constexpr ConditionSpec kConditions[] = {
    {C::Salesperson, "cbbEmpname", "业 务 员：", "c.F_empName", TextMatch::Prefix},
    {C::Edit, "edtBillCode", "报价单号：", "bj.F_billCode"},
    {C::Edit, "edtGDname", "品    名：", "bj.F_GDname"},
    {C::CodeList, "cbbGDtype", "类    型：", "bj.F_type", TextMatch::Anywhere, "gdtype"},
};
// Session formats for the statistics window's price, quantity and amount columns, the same formats
// the three numeric edit fields use.
constexpr ColumnFormat kFormats[] = {
    {"F_price", SessionFormat::UnitPrice}, {"F_amount", SessionFormat::Quantity}, {"F_totalprice", SessionFormat::Money}};
// The list's date column, the bare name the joined statement returns for bj.F_date.
constexpr const char *kListDates[] = {"F_date"};
} // namespace

// Builds the quotation statements, list, statistics and kind descriptors once. The kind points to
// the two configs, which as function-local statics outlive every caller.
const RecordKindInfo &Kinds::quotation()
{
    // The customer's type is selected as c_type because the quotation has a type of its own,
    // bj.F_type. Without the alias, the statement would return two columns named F_type. The
    // select then begins "select c.F_code,c.F_name,c.F_type as c_type,c.F_hangYe,...", with the
    // record's columns from bj.F_ID onward after it.
    static const CustomerRecordList::Statements sql =
        CustomerRecordList::statements("t_BJrec", "bj", kRecordColumns, "c.F_type as c_type");
    // The grid therefore takes c_type as the customer-type column and F_type from kListColumns as
    // the goods type, and titles the customer's need 需要. The delete question fills the goods name
    // and the date from the current row.
    static const RecordListConfig list{.kind = RecordKind::Quotation,
                                       .core = {.name = "TfrmBaoJiaMan",
                                                .caption = "客户商品报价管理",
                                                .sql = sql.sql,
                                                .customerFirstSql = sql.customerFirstSql,
                                                .dateColumn = "bj.F_date",
                                                .dateCaption = "报价日期：自",
                                                .orderBy = "bj.F_date",
                                                .columns = CustomerRecordList::columns("c_type", "需要", kListColumns),
                                                .emptyDateFields = kListDates,
                                                .scopeColumn = "c.F_empName",
                                                .layout = "BaoJiaMan",
                                                .exportTitle = "客户商品报价信息列表",
                                                .reportTemplate = "frBaoJiaMan.fr3"},
                                       .searchFields = kSearch,
                                       .valueKinds = kValues,
                                       .deleteQuestion = "真的要删除当前商品{F_GDname}的{F_date}日报价记录吗？"};
    // Shares the list's statement and grid. Its conditions are the customer's four followed by the
    // four in kConditions, eight in all, and kFormats sets its numeric columns.
    static const StatisticsConfig statistics{.core = {.name = "TfrmBJdetailTj",
                                                      .caption = "客户商品报价统计列表",
                                                      .sql = sql.sql,
                                                      .customerFirstSql = sql.customerFirstSql,
                                                      .dateColumn = "bj.F_date",
                                                      .dateCaption = "报价日期",
                                                      .orderBy = "bj.F_date",
                                                      .columns = CustomerRecordList::columns("c_type", "需要", kListColumns),
                                                      .emptyDateFields = kListDates,
                                                      .scopeColumn = "c.F_empName",
                                                      .layout = "bjdetailtj",
                                                      .exportTitle = "客户商品报价查询统计列表",
                                                      .reportTemplate = "frBJdetailTj.fr3"},
                                             .conditions = CustomerRecordList::conditions(kConditions),
                                             .formats = kFormats};
    // Detail tab 3 in layout detail4, with rows ordered by F_date. The fourth and fifth messages
    // name F_GDname and the text shown when it is empty. Both edit windows take kFields. In
    // TfrmBaoJiaEdit1, the F_type field is bound to edtGDtype through listControl instead of
    // edtType.
    static const RecordKindInfo kind{.kind = RecordKind::Quotation,
                                     .table = "t_BJrec",
                                     .order = "F_date",
                                     .detailTab = 3,
                                     .tabCaption = " 商品报价 ",
                                     .listCaption = "商品报价",
                                     .icon = "x-office-spreadsheet",
                                     .detailLayout = "detail4",
                                     .exportTitle = "商品报价记录",
                                     .messages = {"请先选择要增加商品报价记录的客户！", "此表为空，没有商品报价记录需要修改！",
                                                  "真的要删除当前商品{F_GDname}的{F_date}日报价记录吗？", "F_GDname",
                                                  "商品名称不能为空！"},
                                     .columns = kColumns,
                                     .edit = {.fields = kFields,
                                              .caption = "商品报价记录",
                                              .tabWindow = "TfrmBaojiaEdit",
                                              .listWindow = "TfrmBaoJiaEdit1",
                                              .listCaption = "商品报价信息",
                                              .listSection = "  商品报价信息  "},
                                     .list = &list,
                                     .statistics = &statistics,
                                     .commands = {.list = {212}, .statistics = {404}}};
    return kind;
}
