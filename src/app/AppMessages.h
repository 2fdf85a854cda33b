#pragma once

#include "platform/Outcome.h"

#include <QString>

// The fixed texts that many windows show; those of failed database operations
// are in platform/Outcome.h.
namespace Msg {
inline QString ConfigBroken() { return QStringLiteral("配置文件不存在或出错，请先配置系统！"); }
inline QString ConnectFailed() { return QStringLiteral("数据连接失败，是否要安装配置数据库？"); }
inline QString DatabaseBusyAtStart() { return QStringLiteral("数据库正忙，被其他程序锁定，请稍后再启动本系统！"); }
} // namespace Msg
