/*
 * Builds icons from the program's own theme resources, one PNG per size at
 * :/icons/<size>/<name>.png, and caches each icon by name; the four named helpers only pass fixed
 * theme names to named().
 */
#include "ToolIcons.h"

#include <QFile>
#include <QHash>

namespace ToolIcons {
QIcon named(const QString &name)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return it.value();
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        const QString file = QStringLiteral(":/icons/%1/%2.png").arg(size).arg(name);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    // A name with no files also caches its null icon, so the file checks run once per name.
    cache.insert(name, icon);
    return icon;
}

QIcon print() { return named(QStringLiteral("document-print")); }
QIcon workbook() { return named(QStringLiteral("x-office-spreadsheet")); }
QIcon design() { return named(QStringLiteral("document-page-setup")); }
QIcon query() { return named(QStringLiteral("edit-find")); }
} // namespace ToolIcons
