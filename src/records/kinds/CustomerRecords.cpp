// What the lists of the customer records share.
#include "Kinds.h"

using namespace Kinds;

namespace CustomerRecordList {

Statements statements(const char *table, const char *alias, const char *recordColumns, const char *customerType)
{
    const QString t = QString::fromLatin1(table), a = QString::fromLatin1(alias);
    const QString select = QStringLiteral("select c.F_code,c.F_name,") + QString::fromLatin1(customerType)
                           + QStringLiteral(",c.F_hangYe,c.F_laiyuan,c.F_country,c.F_province,c.F_city,c.F_postcode,c.F_address,"
                                            "c.F_phone,c.F_fax,c.F_empName as c_empName,c.F_good,c.F_xuqiu,")
                           + QString::fromLatin1(recordColumns);
    // A left join: records whose customer is gone still show. Customers
    // without a number (0) own no records. Read from the customers first, for
    // conditions on the customer, which records without one never meet:
    // SQLite keeps the order of a CROSS JOIN; the servers plan it as any
    // inner join.
    return {
        select
            + QStringLiteral(" FROM %1 as %2 Left join t_client as c on %2.F_cltID = c.F_cltID and c.F_cltID > 0 where (1=1) ")
                  .arg(t, a),
        select
            + QStringLiteral(" FROM t_client as c CROSS JOIN %1 as %2 where (%2.F_cltID = c.F_cltID and c.F_cltID > 0) ")
                  .arg(t, a)};
}

QVector<RecordColumn> columns(const char *typeField, const char *needTitle, std::span<const RecordColumn> record)
{
    // clang-format off
    QVector<RecordColumn> c = {
        {"F_code", "客户编号", kCode},  {"F_name", "客户名称", kWide},  {typeField, "客户类型"},  {"F_hangYe", "行业类别", 140},
        {"F_laiyuan", "客户来源"},      {"F_country", "国家"},          {"F_province", "省份"},   {"F_city", "城市"},
        {"F_postcode", "邮编"},         {"F_address", "地址", kWide},   {"F_phone", "电话", kCode}, {"c_empName", "业务员"},
        {"F_xuqiu", needTitle, 120},
    };
    // clang-format on
    c.append(QVector<RecordColumn>(record.begin(), record.end()));
    return c;
}

QVector<ConditionSpec> conditions(std::span<const ConditionSpec> record)
{
    using C = ConditionSpec;
    QVector<ConditionSpec> c = {
        {C::Edit, "edtcode", "客户编号：", "c.F_code"},
        {C::Edit, "edtName", "客户名称：", "c.F_name"},
        {C::CodeList, "cbbtype", "客户类型：", "c.F_type", TextMatch::Prefix, "clttype"},
        {C::Industry, "edtHangye", "行业类别：", "c.F_hangye", TextMatch::Prefix},
    };
    c.append(QVector<ConditionSpec>(record.begin(), record.end()));
    return c;
}

} // namespace CustomerRecordList
