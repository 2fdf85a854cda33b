#pragma once

#include "platform/Outcome.h"

class QLineEdit;
class QWidget;

// The file a record names (a contract, a quotation, a delivery note): found
// with the open dialog, opened with the desktop's program.
namespace AttachedFile {
// "定位文件位置" from the program's folder; the chosen path goes into `box`.
void locate(QWidget *parent, QLineEdit *box);
// Opens the path in `box`; nothing for an empty one, refused (a warning
// naming the file) when the file is not there.
Outcome open(const QLineEdit *box);
} // namespace AttachedFile
