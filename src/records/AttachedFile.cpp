#include "AttachedFile.h"

#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>

namespace AttachedFile {
void locate(QWidget *parent, QLineEdit *box)
{
    const QString path = Modal::getOpenFileName(parent, QStringLiteral("定位文件位置"), QCoreApplication::applicationDirPath(),
                                                QStringLiteral("所有文件 (*)"));
    if (!path.isEmpty() && box)
        box->setText(path);
}

void open(const QLineEdit *box)
{
    const QString path = box ? box->text().trimmed() : QString();
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        ShowMess(QStringLiteral("文件不存在：%1").arg(path), MessWarning);
        return;
    }
    Shell::openFile(path);
}
} // namespace AttachedFile
