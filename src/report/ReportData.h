#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;

// The data a report prints: named sources of rows ("frxDM", "frxDetail1",
// ...) over the program's DataSets (DataSetSource, in the widgets library)
// or any table of values.
namespace Rpt {

class DataSource
{
public:
    virtual ~DataSource() = default;
    virtual int rowCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    // Field names match without regard to case; -1 when there is none.
    virtual int fieldIndex(const QString &name) const;
    virtual QVariant value(int row, int field) const = 0;
    // The row a field outside any data band prints (the current customer).
    virtual int currentRow() const { return rowCount() > 0 ? 0 : -1; }
};

// Rows held in memory (a model's rows copied, or values made by the program).
class TableSource : public DataSource
{
public:
    TableSource() = default;
    TableSource(QStringList fields, QVector<QVariantList> rows, int current = 0);
    static TableSource fromModel(const QAbstractItemModel &model);
    int rowCount() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override { return m_fields; }
    QVariant value(int row, int field) const override { return m_rows.value(row).value(field); }
    int currentRow() const override { return m_rows.isEmpty() ? -1 : qBound(0, m_current, int(m_rows.size()) - 1); }
    void append(const QVariantList &row) { m_rows.append(row); }

private:
    QStringList m_fields;
    QVector<QVariantList> m_rows;
    int m_current = 0;
};

// The sources a report is bound to, by name (without regard to case).
class Sources
{
public:
    void bind(const QString &name, const DataSource *source)
    {
        const QString key = name.toLower();
        if (!m_map.contains(key))
            m_names.append(name);
        m_map.insert(key, source);
    }
    const DataSource *find(const QString &name) const { return m_map.value(name.toLower()); }
    // As the program bound them, in that order (the designer lists them so).
    QStringList names() const { return m_names; }

private:
    QHash<QString, const DataSource *> m_map;
    QStringList m_names;
};

} // namespace Rpt
