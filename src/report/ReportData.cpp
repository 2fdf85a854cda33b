#include "ReportData.h"

#include "platform/DataSet.h"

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

int DataSetSource::rowCount() const
{
    if (m_ds)
        const_cast<DataSet *>(m_ds)->fetchAll(); // a report prints every row
    return m_ds && m_ds->isOpen() ? m_ds->recordCount() : 0;
}

QStringList DataSetSource::fieldNames() const
{
    QStringList out;
    if (m_ds)
        for (int i = 0; i < m_ds->fieldCount(); ++i)
            out.append(m_ds->fieldName(i));
    return out;
}

int DataSetSource::fieldIndex(const QString &name) const { return m_ds ? m_ds->fieldIndex(name) : -1; }

QVariant DataSetSource::value(int row, int field) const { return m_ds ? m_ds->value(row, field) : QVariant(); }

int DataSetSource::currentRow() const
{
    if (!m_ds || rowCount() == 0)
        return -1;
    return m_ds->currentRow() >= 0 ? m_ds->currentRow() : 0;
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
