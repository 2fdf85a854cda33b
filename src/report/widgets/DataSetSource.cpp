/*
 * Presents a DataSet to the report engine as a DataSource. Every call answers as an empty source
 * (no rows, no fields, index -1, null values, row -1) when no DataSet was given.
 */
#include "DataSetSource.h"

#include "platform/DataSet.h"

namespace Rpt {

int DataSetSource::rowCount() const
{
    // fetchAll changes the DataSet while this method is const, hence the cast.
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
    // With rows but no current row, row 0 is reported.
    return m_ds->currentRow() >= 0 ? m_ds->currentRow() : 0;
}

} // namespace Rpt
