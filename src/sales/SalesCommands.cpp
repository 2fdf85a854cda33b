#include "SalesCommands.h"

#include "TDlgGoodXz.h"
#include "TfrmGoodGL.h"
#include "TFrmOutXiaoshouDeptGl.h"
#include "TfrmXiaoShouEdit.h"
#include "app/CommandRegistry.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "records/CustomerTabHost.h"
#include "records/GoodsPicking.h"
#include "records/KindWindows.h"

void registerSalesWindows()
{
    KindWindows::add(RecordKind::Goods, Facet::List,
                     [](const WindowRequest &r) -> std::unique_ptr<QDialog> { return std::make_unique<TfrmGoodGL>(r.parent); });
    // 新增 and 修改 of the sales tab
    KindWindows::add(RecordKind::SalesBill, Facet::TabEdit, [](const WindowRequest &r) -> std::unique_ptr<QDialog> {
        auto *host = dynamic_cast<CustomerTabHost *>(r.workspace);
        if (!host || !host->saleLines())
            return nullptr;
        auto window = std::make_unique<TfrmXiaoShouEdit>(host, r.currentTab, r.parent);
        DispFormPos(window.get(), 1);
        return window;
    });
}

void registerSalesCommands(CommandRegistry &registry)
{
    // the record edit windows take goods through this picker
    GoodsPicking::setPicker(PickGoodsCode);
    registerSalesWindows();
    // 销售管理 on the tool bar: the bills of today
    registry.add(QStringLiteral("actXSgl"), [](CommandContext &c) {
        TFrmOutXiaoshouDeptGl window(c.parent);
        execModal(&window);
    });
}
