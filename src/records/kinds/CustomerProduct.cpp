// The products a customer uses (客户产品), with its production and purchases.
#include "Kinds.h"

using namespace Kinds;

namespace {
using W = FieldWidget;

// clang-format off
constexpr RecordColumn kColumns[] = {
    {"F_GDcode", "编号", kCode},  {"F_GDname", "名称", kNarrow}, {"F_type", "类型", kNarrow},
    {"F_spec", "规格", kNarrow},    {"F_unit", "单位", kNarrow},   {"F_price", "单价", kNarrow, "0.########"},
    {"F_buildAmount", "生产能力(年)", kNarrow}, {"F_enterAmount", "年进货量", kNarrow}, {"F_mem", "备注", kWide},
    {"F_editdate", "日期", kNarrow},
};
// clang-format on
// also typed into the products grid of the customer window
constexpr RecordField kFields[] = {
    {.column = "F_editdate", .control = "dtpEditDate", .type = FieldType::Date, .label = "日    期："},
    {.column = "F_GDcode", .control = "cbeGDcode", .maxLength = 50, .label = "编    号：", .widget = W::GoodsCode},
    {.column = "F_GDname", .control = "edtGDname", .maxLength = 50, .label = "名    称：", .widget = W::ReadOnly},
    {.column = "F_spec", .control = "edtSpec", .maxLength = 50, .label = "规    格：", .widget = W::ReadOnly},
    {.column = "F_type", .control = "edtType", .maxLength = 255, .label = "类    型：", .widget = W::ReadOnly},
    {.column = "F_unit", .control = "edtUnit", .maxLength = 50, .label = "单    位：", .widget = W::ReadOnly},
    {.column = "F_price",
     .control = "cePrice",
     .type = FieldType::Number,
     .label = "单    价：",
     .format = SessionFormat::UnitPrice},
    {.column = "F_BuildAmount", .control = "edtBuildAmount", .maxLength = 50, .label = "生产能力(年)"},
    {.column = "F_EnterAmount", .control = "edtEnterAmount", .maxLength = 50, .label = "年进货量："},
    {.column = "F_mem", .control = "Mem", .type = FieldType::Memo, .trimmed = false, .label = "备    注："},
};
// The date column F_editdate, which is also the Date field dtpEditDate.
constexpr const char *kDates[] = {"F_editdate"};
} // namespace

// Returns the customer-product descriptor, built on the first call and kept for the life of the
// program.
const RecordKindInfo &Kinds::customerProduct()
{
    // Detail tab 8, with no totals row, no list or statistics window, and only the tab edit window
    // TfrmCltGoodEdit. The fourth and fifth messages name F_GDname and the text shown when it is
    // empty. F_GDname, F_spec, F_type and F_unit are ReadOnly widgets placed beside the GoodsCode
    // widget of F_GDcode. The delete question fills {F_GDname} from the current row.
    static const RecordKindInfo kind{.kind = RecordKind::CustomerProduct,
                                     .table = "t_GooDrec",
                                     .detailTab = 8,
                                     .tabCaption = " 客户产品 ",
                                     .listCaption = "客户产品",
                                     .icon = "package-x-generic",
                                     .detailLayout = "detail9",
                                     .exportTitle = "客户产品记录",
                                     .totalsRow = false,
                                     .messages = {"请先选择要增加产品记录的客户！", "此表为空，没有客户产品记录需要修改！",
                                                  "真的要删除当前{F_GDname}日的客户商品记录吗？", "F_GDname",
                                                  "商品名称不能为空！"},
                                     .columns = kColumns,
                                     .emptyDateFields = kDates,
                                     .edit = {.fields = kFields, .caption = "客户产品记录", .tabWindow = "TfrmCltGoodEdit"}};
    return kind;
}
