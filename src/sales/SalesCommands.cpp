#include "SalesCommands.h"

#include "TfrmGoodGL.h"
#include "app/CommandRegistry.h"
#include "platform/Modal.h"

void registerSalesCommands(CommandRegistry &registry)
{
    registry.add(QStringLiteral("209"), [](CommandContext &c) {
        TfrmGoodGL window(c.parent);
        execModal(&window);
    });
}
