#include "SalesCommands.h"

#include "TDlgGoodXz.h"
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
}
