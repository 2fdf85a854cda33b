// Sales bills (销售出库单): a header in t_XSrec and its goods lines in
// t_XSdetail, joined by the bill number F_code.
#include "Kinds.h"

using namespace Kinds;

namespace {
using W = FieldWidget;

// clang-format off
constexpr RecordColumn kColumns[] = {
    {"F_code", "销售单号", kCode},   {"F_oldcode", "原始单号", kCode},   {"F_FHemp", "发货人", kNarrow},
    {"F_FHdate", "发货日期", kNarrow}, {"F_SHemp", "收货人", kNarrow},       {"F_SHdate", "收货日期", kNarrow},
    {"F_SHphone", "收货电话", kPhone}, {"F_SHaddress", "收货地址", kWide},  {"F_FHfilePath", "文件路径", kNarrow},
    {"F_totalprice", "金额", kNarrow, kMoney, true}, {"F_memo1", "备注", kWide}, {"F_makedate", "制单日期", kNarrow},
    {"F_operName", "制单人", kNarrow},
};
// clang-format on
// the header; the lines are the goods lines of SalesBill (src/sales)
constexpr RecordField kFields[] = {
    {.column = "F_OLDcode", .control = "edtOLDcode", .maxLength = 50, .label = "原始单号："},
    {.column = "F_FHemp", .control = "cbbFHemp", .maxLength = 50, .label = "发 货 人：", .widget = W::Salesperson},
    {.column = "F_FHdate", .control = "dtpFHdate", .type = FieldType::Date, .label = "发货时间："},
    {.column = "F_SHemp", .control = "edtSHemp", .maxLength = 50, .label = "收 货 人："},
    {.column = "F_SHdate", .control = "dtpSHdate", .type = FieldType::Date, .label = "收货时间：", .widget = W::OptionalDate},
    {.column = "F_SHphone", .control = "edtSHphone", .maxLength = 50, .label = "收货电话："},
    {.column = "F_SHaddress", .control = "edtSHaddress", .maxLength = 255, .label = "收货地址："},
    {.column = "F_FHfilePath", .control = "cbeFHfilepath", .maxLength = 255, .label = "文件路径：", .widget = W::FilePath},
    {.column = "F_memo1", .control = "Memo1", .type = FieldType::Memo, .trimmed = false, .label = "备注信息："},
    {.column = "F_operName", .control = "edtOperName", .maxLength = 50, .label = "录入人员：", .widget = W::Operator},
};
// Both the shipping date and the receiving date are empty-date fields. F_SHdate is edited through
// an OptionalDate widget in kFields.
constexpr const char *kDates[] = {"F_FHdate", "F_SHdate"};
// These are report object names passed to the print templates as filledObjects. kDateObjects is
// used by the two query templates and kCompanyObjects by the three bill forms.
constexpr const char *kDateObjects[] = {"MemoDate"};
constexpr const char *kCompanyObjects[] = {"Memo34"};
} // namespace

namespace SalesBillSql {
// Selects every bill header with the customer's code and name joined in. The text ends in a space
// and has no where clause, so a caller can append its own; salesBill() below appends "where (1=1)
// ".
QString bills()
{
    return QStringLiteral("select xs.F_ID,xs.F_cltID,xs.F_code,xs.F_OLDcode,xs.F_FHemp,xs.F_FHdate,"
                          "xs.F_SHemp,xs.F_SHdate,xs.F_SHaddress,xs.F_SHphone,xs.F_FHfilePath,xs.F_memo1,"
                          "xs.F_operName,xs.F_totalPrice,xs.F_date,c.F_code as F_CLTcode,c.F_name as F_CLTname "
                          "from t_XSrec as xs Left join t_client as c on xs.F_cltID = c.F_cltID ");
}

// Reads the goods lines of one bill, bound through :F_code and kept in F_ID order.
QString lines() { return QStringLiteral("select * from t_XSdetail where F_code = :F_code order by F_ID"); }
} // namespace SalesBillSql

// Each query text and table is a function-local static built on the first call. The print array
// and the returned kind refer to them, so they must outlive every caller, and statics do.
const RecordKindInfo &Kinds::salesBill()
{
    // The "(1=1)" lets every condition that is added later start with "and", whether or not
    // another condition came first.
    static const QString bills = SalesBillSql::bills() + QStringLiteral("where (1=1) ");
    // the lines of the bills that the same range selects
    static const QString billLines = QStringLiteral("select d.* from t_XSdetail as d where d.F_code in "
                                                    "(select xs.F_code from t_XSrec as xs where (1=1) ");
    // Returns one row per goods line, carrying its bill header (alias m) and customer (alias c).
    // The statistics template filters it on m.F_FHdate and orders it by bill date, bill code, then
    // line. Unlike the other queries, it has no nested subquery to close.
    static const QString salesLines = QStringLiteral("select d.F_code,d.F_GDcode,d.F_GDname,d.F_type,d.F_spec,d.F_unit,"
                                                     "d.F_rate,d.F_price,d.F_amount,d.F_totalprice,d.F_memo1,"
                                                     "m.F_cltID,m.F_date,m.F_oldcode,m.F_makeDate,m.F_operName,m.F_FHemp,"
                                                     "m.F_FHdate,m.F_SHemp,m.F_SHdate,m.F_SHphone,m.F_SHaddress,m.F_FHfilePath,"
                                                     "c.F_code as F_cltcode,c.F_name as F_cltName "
                                                     "from t_XSdetail as d Left join t_XSrec as m on d.F_code = m.F_code "
                                                     "Left join t_client as c on m.F_cltID = c.F_cltID Where (1=1) ");
    // the bill query (by shipping date), the bill forms of a day, the line statistics
    static const PrintTemplate print[] = {
        {.name = "frOutXiaoShouDeptCX.fr3",
         .caption = "客户商品销售查询",
         .sql = bills,
         .dateColumn = "xs.F_FHdate",
         .orderBy = "xs.F_code",
         .filledObjects = kDateObjects},
        {.name = "frXiaoshouOutDept.fr3",
         .caption = "销售出库单",
         .sql = bills,
         .dateColumn = "xs.F_date",
         .orderBy = "xs.F_code",
         .detailSql = billLines,
         .detailTail = ") ",
         .detailOrderBy = "d.F_code,d.F_ID",
         .filledObjects = kCompanyObjects},
        {.name = "frXiaoshouOutDept1.fr3",
         .caption = "销售出库单(A4)",
         .sql = bills,
         .dateColumn = "xs.F_date",
         .orderBy = "xs.F_code",
         .detailSql = billLines,
         .detailTail = ") ",
         .detailOrderBy = "d.F_code,d.F_ID",
         .filledObjects = kCompanyObjects},
        {.name = "frXiaoshouOutDept2.fr3",
         .caption = "销售出库单(不含单价和金额)",
         .sql = bills,
         .dateColumn = "xs.F_date",
         .orderBy = "xs.F_code",
         .detailSql = billLines,
         .detailTail = ") ",
         .detailOrderBy = "d.F_code,d.F_ID",
         .filledObjects = kCompanyObjects},
        {.name = "frXSdetailTj.fr3",
         .caption = "客户销售查询统计列表",
         .sql = salesLines,
         .dateColumn = "m.F_FHdate",
         .orderBy = "m.F_date,d.F_code,d.F_ID",
         .filledObjects = kDateObjects},
    };
    // The edit block uses kFields and the TfrmXiaoShouEdit window. The only command listed is 214,
    // in the list group. The delete question names the bill through its {F_code} placeholder.
    static const RecordKindInfo kind{.kind = RecordKind::SalesBill,
                                     .table = "t_XSrec",
                                     .detailTab = 5,
                                     .tabCaption = " 销售管理 ",
                                     .listCaption = "销售管理",
                                     .icon = "x-office-presentation",
                                     .detailLayout = "detail6",
                                     .exportTitle = "销售管理记录",
                                     .messages = {"请先选择要增加销售管理记录的客户！", "此表为空，没有销售管理记录需要修改！",
                                                  "真的要删除销售单号为 {F_code} 的销售记录吗？"},
                                     .columns = kColumns,
                                     .emptyDateFields = kDates,
                                     .edit = {.fields = kFields, .caption = "销售管理", .tabWindow = "TfrmXiaoShouEdit"},
                                     .print = print,
                                     .commands = {.list = {214}}};
    // Every call returns the same static object, so callers may keep the reference or compare
    // addresses.
    return kind;
}
