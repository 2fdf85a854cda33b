#pragma once

#include "report/ReportData.h"

class DataSet;

namespace Rpt {

// A DataSet as it is shown: its order, its current row. It lives beside the
// preview rather than in the engine's core, which knows no DataSet.
class DataSetSource : public DataSource
{
public:
    explicit DataSetSource(const DataSet *ds) : m_ds(ds) {}
    int rowCount() const override;
    QStringList fieldNames() const override;
    int fieldIndex(const QString &name) const override;
    QVariant value(int row, int field) const override;
    int currentRow() const override;

private:
    const DataSet *m_ds;
};

} // namespace Rpt
