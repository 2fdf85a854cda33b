// Employees (职员档案).
#include "Kinds.h"

using namespace Kinds;

namespace {
// The employees the list shows when it opens: those who have not left. The
// photo stays out; no template prints it.
const char *const kEmployees = "select F_ID,F_code,F_name,F_sex,F_dept,F_duty,F_xueLI,F_phone,F_birthday,"
                               "F_SFZcode,F_address,F_email,F_memo1,F_flag,F_imagePath "
                               "from t_employee where (1=1) and COALESCE(F_flag,0) = 0 ";
} // namespace

const RecordKindInfo &Kinds::employee()
{
    static const PrintTemplate print[] = {
        {.name = "frEmpListMan.fr3", .caption = "员工资料管理", .sql = QString::fromUtf8(kEmployees), .orderBy = "F_code"},
    };
    static const RecordKindInfo kind{.kind = RecordKind::Employee,
                                     .table = "t_employee",
                                     .order = "F_code",
                                     .customerLink = "",
                                     .exportTitle = "职员档案",
                                     .print = print,
                                     .commands = {.list = {210}}};
    return kind;
}
