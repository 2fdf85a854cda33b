// Goods (货品资料): what is sold, by a six-digit code.
#include "Kinds.h"

using namespace Kinds;

namespace {
using W = FieldWidget;

// clang-format off
constexpr RecordColumn kColumns[] = {
    {"F_code", "编号", kCode},     {"F_name", "名称", kWide},      {"F_type", "类型", kNarrow},
    {"F_spec", "规格", kNarrow},   {"F_unit", "单位", kNarrow},    {"F_price1", "零售价", kNarrow, kMoney},
    {"F_price2", "批发价", kNarrow, kMoney}, {"F_price", "单价", kNarrow, kMoney}, {"F_memo1", "备注", kWide},
};
// clang-format on
constexpr RecordField kFields[] = {
    {"F_code", "edtcode", FieldType::Text, 50},
    {"F_name", "edtname", FieldType::Text, 50},
    {"F_type", "cbbtype", FieldType::Text, 255, true, "gdtype"},
    {"F_spec", "edtSpec", FieldType::Text, 50},
    {"F_unit", "cbbunit", FieldType::Text, 50, true, "unit"},
    {.column = "F_price1", .control = "cePrice1", .type = FieldType::Number, .format = SessionFormat::UnitPrice},
    {.column = "F_price2", .control = "cePrice2", .type = FieldType::Number, .format = SessionFormat::UnitPrice},
    {.column = "F_price", .control = "cePrice", .type = FieldType::Number, .format = SessionFormat::UnitPrice},
    {"F_memo1", "Memo1", FieldType::Memo, 0, false},
    {"F_Flag", "cbFlag", FieldType::Flag},
};
// The goods master's tool bar: F2 to F5 add, change, delete and copy, F8 searches.
constexpr ToolRow kTools[] = {
    {CmdFind, "sbFind", "查询(F8)", "edit-find", Qt::Key_F8, "", 0, KeyScope::EvenInTextBoxes},
    {},
    {CmdNew, "sbAdd", "添加(F2)", "document-new", Qt::Key_F2, "", 0, KeyScope::EvenInTextBoxes},
    {CmdEdit, "sbEdit", "修改(F3)", "accessories-text-editor", Qt::Key_F3, "", 0, KeyScope::EvenInTextBoxes},
    {CmdDelete, "sbDel", "删除(F4)", "edit-delete", Qt::Key_F4, "", 0, KeyScope::EvenInTextBoxes},
    {CmdCopy, "sbCopy", "复制(F5)", "edit-copy", Qt::Key_F5, "", 0, KeyScope::EvenInTextBoxes},
    {},
    {CmdNavigation},
    {},
    {CmdPrint, "sbPrint", "打印", "document-print"},
    {CmdDesign, "sbSet", "设置", "document-page-setup"},
    {CmdExport, "sbExport", "导出", "x-office-spreadsheet"},
    {},
    {CmdExit, "sbClose", "关闭", "application-exit"},
};
} // namespace

// Returns the goods descriptor and its own list window, both built once on the first call.
const RecordKindInfo &Kinds::goods()
{
    // The goods master opens in a window of its own (ownWindow) with the tool bar kTools, whose F2
    // to F5 and F8 rows are marked EvenInTextBoxes. Its statement has no customer join, so
    // customerFields is false and there is no date column. The statement ends in where (1=1), so
    // conditions can be appended as and-terms. The grid copies kColumns into a QVector, the form
    // the list core takes.
    static const RecordListConfig list{.kind = RecordKind::Goods,
                                       .core = {.name = "TfrmGoodGL",
                                                .caption = "货品资料设置",
                                                .sql = QStringLiteral("select * from t_goods where (1=1) "),
                                                .orderBy = "F_code",
                                                .columns = QVector<RecordColumn>(std::begin(kColumns), std::end(kColumns)),
                                                .layout = "GoodSet",
                                                .exportTitle = "货品资料档案列表",
                                                .reportTemplate = "frGoodSet.fr3"},
                                       .customerFields = false,
                                       .deleteQuestion = "真的要删除当前货品资料 \"{F_Name}\" 的记录？",
                                       .tools = kTools,
                                       .ownWindow = true};
    // The first message is empty, and customerLink is empty too: the goods table is read with no
    // customer join. The delete question matches the list's, and both fill {F_Name} from the
    // current row. There is no totals row and no statistics window.
    static const RecordKindInfo kind{
        .kind = RecordKind::Goods,
        .table = "t_goods",
        .order = "F_code",
        .customerLink = "",
        .exportTitle = "货品资料档案列表",
        .totalsRow = false,
        .messages = {"", "此表为空，没有记录需要修改！", "真的要删除当前货品资料 \"{F_Name}\" 的记录？"},
        .columns = kColumns,
        .edit = {.fields = kFields, .caption = "货品资料"},
        .list = &list,
        .commands = {.list = {209}}};
    return kind;
}
