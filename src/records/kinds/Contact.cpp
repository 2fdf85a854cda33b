// Contacts (联系人) of a customer.
#include "Kinds.h"

using namespace Kinds;

namespace {
// clang-format off
constexpr RecordColumn kColumns[] = {
    {"F_name", "姓名", kNarrow},        {"F_IFkey", "主联系人", kNarrow},  {"F_dept", "部门", kNarrow},
    {"F_duty", "职务", kNarrow},        {"F_officePhone", "办公电话", kPhone}, {"F_handPhone", "移动电话", kNarrow},
    {"F_homePhone", "家里电话", kPhone}, {"F_Email", "电子信箱", kEmail},  {"F_Fax", "传真", kPhone},
    {"F_Address", "家庭地址", kWide},   {"F_birthday", "出生日期", kNarrow}, {"F_mem", "备注", kWide},
};
// clang-format on
constexpr RecordField kFields[] = {
    {"F_name", "edtName", FieldType::Text, 50},
    {"F_dept", "cbbdept", FieldType::Text, 50, true, "dept"},
    {"F_duty", "cbbduty", FieldType::Text, 50, true, "duty"},
    {"F_officePhone", "edtofficephone", FieldType::Text, 50},
    {"F_handPhone", "edthandphone", FieldType::Text, 50},
    {"F_homePhone", "edthomephone", FieldType::Text, 50},
    {"F_Fax", "edtfax", FieldType::Text, 50},
    {"F_Email", "edtEmail", FieldType::Text, 50},
    {"F_Address", "edtAddress", FieldType::Text, 50},
    {"F_shihao", "edtShihao", FieldType::Text, 255},
    {"F_mem", "Mem", FieldType::Memo, 0, false},
    {"F_IFkey", "CheckBox2", FieldType::Flag},
    {"F_birthday", "dtpBirthday", FieldType::Date},
};
// The record's only date column; it is also the Date field dtpBirthday in kFields and a column of
// the detail grid, and the descriptor takes it as emptyDateFields.
constexpr const char *kDates[] = {"F_birthday"};
} // namespace

// Builds the contact descriptor on the first call and returns that same object on every later
// call, so a caller may keep the reference.
const RecordKindInfo &Kinds::contact()
{
    // Static, so it and the kColumns, kFields and kDates arrays it refers to live to the end of
    // the program. Only three messages are given. Unlike the contract and quotation kinds, it
    // names no column with a text to show when that column is empty.
    static const RecordKindInfo kind{
        .kind = RecordKind::Contact,
        .table = "t_linkman",
        .detailTab = 2,
        .tabCaption = " 联 系 人 ",
        .listCaption = "联 系 人",
        .icon = "x-office-address-book",
        .detailLayout = "detail3",
        .exportTitle = "联系人",
        .messages = {"请先选择要增加联系人的客户！", "此表为空，没有联系人记录需要修改！", "真的要删除当前联系人{F_Name}吗？"},
        .columns = kColumns,
        .emptyDateFields = kDates,
        .edit = {.fields = kFields, .caption = "联系人档案"}};
    return kind;
}
