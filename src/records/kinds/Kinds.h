#pragma once

#include "records/ListCore.h"
#include "records/RecordCatalogue.h"
#include "records/RecordListQuery.h"
#include "records/StatisticsQuery.h"

// The descriptor of each kind, one file each beside this one: the only place
// a kind is described.
namespace Kinds {
const RecordKindInfo &customer();
const RecordKindInfo &contact();
const RecordKindInfo &activity();
const RecordKindInfo &quotation();
const RecordKindInfo &contract();
const RecordKindInfo &salesBill();
const RecordKindInfo &visit();
const RecordKindInfo &complaint();
const RecordKindInfo &customerProduct();
const RecordKindInfo &reminder();
const RecordKindInfo &goods();
const RecordKindInfo &employee();
const RecordKindInfo &call();

// Widths and formats the designed grids share.
constexpr int kWide = 160;
constexpr int kNarrow = 90;
// room for a whole phone number ("0755-88886666"), bill number or goods
// code, and e-mail address
constexpr int kPhone = 110;
constexpr int kCode = 110;
constexpr int kEmail = 150;
constexpr const char *kMoney = ",0.00";
} // namespace Kinds

// The statements of the sales bills, for the bill windows, the customer's
// sales tab and the templates alike.
namespace SalesBillSql {
// The bills with their customer's code and name as F_CLTcode and F_CLTname:
// "select ... from t_XSrec as xs Left join t_client as c on ... ", the
// conditions to follow.
QString bills();
// The lines of the bill :F_code, in the order they were entered.
QString lines();
} // namespace SalesBillSql

// What the lists of the customer records (activities, quotations,
// contracts, visits, complaints) share: each record beside its customer's
// columns, the customer's conditions first in the statistics.
namespace CustomerRecordList {
struct Statements
{
    QString sql;              // the record joined to its customer
    QString customerFirstSql; // the customers read first
};
// The customer's columns (its type as `customerType`: "c.F_type", or
// "c.F_type as c_type" where the record has a type of its own), then the
// record's "lx.F_ID,..." of `table` as `alias`.
Statements statements(const char *table, const char *alias, const char *recordColumns, const char *customerType = "c.F_type");
// The grid: the customer's columns (its type under `typeField`, its need
// titled `needTitle`), then the record's.
QVector<RecordColumn> columns(const char *typeField, const char *needTitle, std::span<const RecordColumn> record);
// The statistics conditions: the customer's code, name, type and industry,
// then the record's.
QVector<ConditionSpec> conditions(std::span<const ConditionSpec> record);
} // namespace CustomerRecordList
