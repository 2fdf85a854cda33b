// Customers (客户档案): the master file every record belongs to.
#include "Kinds.h"

using namespace Kinds;

namespace {
// Every date column the customer carries. F_editdate and the spare F_RQ1 to F_RQ3 also have Date
// fields in kFields.
constexpr const char *kDates[] = {"F_editdate", "F_date", "F_RQ1", "F_RQ2", "F_RQ3"};
// Positional entries run column, control, type and maxLength, then .trimmed and the code list
// name. The memo, the contact-person F_LXR fields and the spare text fields F_ZF1 to F_ZF5 pass
// false for .trimmed.
constexpr RecordField kFields[] = {
    {"F_code", "edtcode", FieldType::Text, 50},
    {"F_name", "edtName", FieldType::Text, 100},
    {"F_type", "cbbtype", FieldType::Text, 100, true, "clttype"},
    {"F_hangye", "edthangye", FieldType::Text, 255},
    {"F_laiyuan", "cbblaiyuan", FieldType::Text, 50, true, "laiyuan"},
    {"F_country", "cbbcountry", FieldType::Text, 50, true, "country", true},
    {"F_province", "cbbprovince", FieldType::Text, 50, true, "province"},
    {"F_city", "edtcity", FieldType::Text, 50},
    {"F_postcode", "edtPostcode", FieldType::Text, 50},
    {"F_address", "edtaddress", FieldType::Text, 255},
    {"F_phone", "edtPhone", FieldType::Text, 50},
    {"F_fax", "edtFax", FieldType::Text, 50},
    {"F_homepage", "edthomepage", FieldType::Text, 50},
    {"F_email", "edtEmail", FieldType::Text, 50},
    {"F_enrol", "edtEnrol", FieldType::Text, 50},
    {"F_shuihao", "edtshuihao", FieldType::Text, 50},
    {"F_khbank", "edtkhbank", FieldType::Text, 50},
    {"F_bankcode", "edtbankcode", FieldType::Text, 50},
    {"F_good", "edtgood", FieldType::Text, 255},
    {"F_xuqiu", "cbbxuqiu", FieldType::Text, 255, true, "xuqiu"},
    {"F_empName", "cbbEmpname", FieldType::Text, 50},
    {"F_editdate", "dtpeditdate", FieldType::Date},
    {"F_useFlag", "CheckBox2", FieldType::Flag},
    {"F_mem", "Mem", FieldType::Memo, 0, false},
    {"F_LXRname", "edtLXRname", FieldType::Text, 50, false},
    {"F_LXRdept", "cbbLXRdept", FieldType::Text, 50, false, "dept"},
    {"F_LXRduty", "cbbLXRduty", FieldType::Text, 50, false, "duty"},
    {"F_LXRphone", "edtLXRphone", FieldType::Text, 255, false},
    {"F_LXRqq", "edtLXRqq", FieldType::Text, 50, false},
    {"F_LXRemail", "edtLXRemail", FieldType::Text, 50, false},
    {"F_ZF1", "edtZF1", FieldType::Text, 50, false},
    {"F_ZF2", "edtZF2", FieldType::Text, 50, false},
    {"F_ZF3", "edtZF3", FieldType::Text, 50, false},
    {"F_ZF4", "edtZF4", FieldType::Text, 50, false},
    {"F_ZF5", "edtZF5", FieldType::Text, 50, false},
    {"F_SZ1", "rceSZ1", FieldType::Number},
    {"F_SZ2", "rceSZ2", FieldType::Number},
    {"F_SZ3", "rceSZ3", FieldType::Number},
    {"F_RQ1", "dtpRQ1", FieldType::Date},
    {"F_RQ2", "dtpRQ2", FieldType::Date},
    {"F_RQ3", "dtpRQ3", FieldType::Date},
};
// The customer statistics: customers counted by their first classification,
// stopped customers left out as when the window opens.
const char *const kCounts = "select c.F_type as F_name,count(*) as F_num from t_client as c "
                            "where (1=1) and COALESCE(c.F_useFlag,0) = 0 ";
// Named as the filled objects of the frStatFx.fr3 template below.
constexpr const char *kStatisticsObjects[] = {"Memo1", "Memo2"};
} // namespace

// Returns the customer descriptor, built once on the first call. Its customerLink is empty, as for
// goods and employees. It has no detail tab, grid columns or list window of its own.
const RecordKindInfo &Kinds::customer()
{
    // The single print template, the customer statistics. kCounts ends in a where clause opened
    // with (1=1), so further conditions join as and-terms. The group by is kept apart as the tail
    // because it must come after those conditions. COALESCE counts a null F_useFlag as in use:
    // customers of type A with flags null, 0 and 1 give one row, A, with F_num 2.
    static const PrintTemplate print[] = {
        {.name = "frStatFx.fr3",
         .caption = "客户统计分析",
         .sql = QString::fromUtf8(kCounts),
         .dateColumn = "c.F_editDate",
         .tail = "group by c.F_type ",
         .orderBy = "c.F_type",
         .filledObjects = kStatisticsObjects},
    };
    static const RecordKindInfo kind{.kind = RecordKind::Customer,
                                     .table = "t_client",
                                     .customerLink = "",
                                     .exportTitle = "客户资料",
                                     .emptyDateFields = kDates,
                                     .edit = {.fields = kFields, .caption = "客户档案"},
                                     .print = print};
    return kind;
}
