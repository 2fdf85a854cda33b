#pragma once

#include <QIcon>

// The pictures of tool bars, menus and lists. They come from the icon theme
// built into the program (resources/icons), never from the desktop's theme, so
// every workstation shows the same ones, sharp at any scale the theme drew.
namespace ToolIcons {
// An icon-theme name such as "document-new"; a name not built in gives a null
// icon (a missing picture must not hide the command).
QIcon named(const QString &name);
QIcon print();
QIcon workbook();
QIcon design();
QIcon query();
} // namespace ToolIcons
