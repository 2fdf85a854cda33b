// The quick log of incoming calls (来电记录).
#include "Kinds.h"

using namespace Kinds;

namespace {
} // namespace

// Call gives only a table, a sort column, an export title and one print template over LdCltRec
// ordered by F_ID. It sets no list, statistics, edit or detail-tab configuration.
const RecordKindInfo &Kinds::call()
{
    static const PrintTemplate print[] = {
        {.name = "frCltLDrecGL.fr3",
         .caption = "客户来电记录管理",
         .sql = QStringLiteral("select * from LdCltRec where (1=1) "),
         .orderBy = "F_ID"},
    };
    static const RecordKindInfo kind{.kind = RecordKind::Call,
                                     .table = "LdCltRec",
                                     .order = "F_LDdate",
                                     .exportTitle = "来电记录",
                                     .print = print,
                                     .commands = {.list = {217}}};
    return kind;
}
