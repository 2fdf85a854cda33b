#include "SalesCommands.h"

#include "TDlgGoodXz.h"
#include "TFrmOutXiaoshouDeptGl.h"
#include "TfrmXiaoShouEdit.h"
#include "records/GoodsPicking.h"

#include "TfrmGoodGL.h"
#include "app/CommandRegistry.h"
#include "platform/Modal.h"

void registerSalesCommands(CommandRegistry &registry)
{
    // the record edit windows take goods through this picker
    GoodsPicking::setPicker(PickGoodsCode);
    registry.add(QStringLiteral("209"), [](CommandContext &c) {
        TfrmGoodGL window(c.parent);
        execModal(&window);
    });
    // 销售管理 on the tool bar: the bills of today
    registry.add(QStringLiteral("actXSgl"), [](CommandContext &c) {
        TFrmOutXiaoshouDeptGl window(c.parent);
        execModal(&window);
    });
    // 新增 and 修改 of the sales tab
    TfrmXiaoShouEdit::registerTabWindow();
}
