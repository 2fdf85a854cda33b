/*
 * Gives data sources a case-blind field lookup and fills an in-memory table. fieldIndex scans the
 * source's own field names in order, so the first match wins. fromModel copies a model's
 * horizontal header texts as field names, then every cell's display data, row by row.
 */
#include "ReportData.h"

#include <QAbstractItemModel>

namespace Rpt {

int DataSource::fieldIndex(const QString &name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TableSource::TableSource(QStringList fields, QVector<QVariantList> rows, int current)
    : m_fields(std::move(fields)), m_rows(std::move(rows)), m_current(current)
{
}

TableSource TableSource::fromModel(const QAbstractItemModel &model)
{
    TableSource t;
    for (int c = 0; c < model.columnCount(); ++c)
        t.m_fields.append(model.headerData(c, Qt::Horizontal).toString());
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row.append(model.index(r, c).data());
        t.m_rows.append(row);
    }
    return t;
}

} // namespace Rpt
