/*
 * Fills a record's file path box from an open dialog and opens the path with the desktop's
 * program, reporting the result as an Outcome for the caller to show.
 */
#include "AttachedFile.h"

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
    // A cancelled dialog gives an empty path, which leaves the box's text as it was.
    if (!path.isEmpty() && box)
        box->setText(path);
}

Outcome open(const QLineEdit *box)
{
    const QString path = box ? box->text().trimmed() : QString();
    if (path.isEmpty())
        return Outcome::noChange();
    if (!QFileInfo::exists(path))
        return Outcome::invalid(QStringLiteral("文件不存在：%1").arg(path), {}, MessWarning);
    Shell::openFile(path);
    return Outcome::done();
}
} // namespace AttachedFile
