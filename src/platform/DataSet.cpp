/*
 * A table model over the rows of one SQL statement, with a current row, sorting, master–detail
 * linking and editing. open() picks one of two modes. A plain "select * from T [where …] [order by
 * …]" on a table that has the key field opens keyed: only keys are read, the first screen at once
 * and the rest possibly in the background, and rows are then loaded a page at a time by key. Any
 * other statement is read in full; on SQLite most rows are kept packed into byte buffers until
 * they are needed. m_rows holds rows in storage order, m_view maps view rows to storage indexes,
 * and m_viewPos is its inverse. Edits go to one buffer for the current row and are written at
 * post() or, when cached, kept as row statuses for applyUpdates.
 */
#include "DataSet.h"

#include "Database.h"
#include "Format.h"
#include "KeyReader.h"
#include "SqliteHandles.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlResult>

#include <algorithm>
#include <cstring>
#include <limits>

#include <sqlite3.h>

namespace {
// Both null or invalid counts as equal, and exactly one null as different. Otherwise the values
// must compare equal and also give the same text, so values that are equal only after conversion
// but print differently count as a change.
bool sameValue(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull() || !a.isValid();
    const bool bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn;
    return a == b && a.toString() == b.toString();
}

// Bool is counted as a number here, so booleans compare and locate by value; isNumericField
// excludes boolean fields on its own.
bool isNumberType(int t)
{
    switch (t) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Orders two values: NULL first, numbers by value, text by the Chinese
// collation (pinyin), other values by their text.
int compareValues(const QVariant &a, const QVariant &b, const QCollator &collator)
{
    const bool an = a.isNull() || !a.isValid();
    const bool bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    // Numeric comparison applies only when both sides are number types, so 9 comes before 10. When
    // either side is text, both are compared as text through the collator.
    if (isNumberType(a.typeId()) && isNumberType(b.typeId())) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return collator.compare(a.toString(), b.toString());
}

// A new collator is made per sort: Chinese locale, ignoring case.
QCollator makeCollator()
{
    QCollator c(QLocale(QLocale::Chinese, QLocale::China));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// Falls back to a fixed text, so a failure never leaves m_lastError empty.
QString errorText(const QSqlQuery &q)
{
    const QString t = q.lastError().text().trimmed();
    return t.isEmpty() ? QStringLiteral("unknown error") : t;
}
} // namespace

DataSet::DataSet(QObject *parent) : QAbstractTableModel(parent) {}

DataSet::~DataSet() = default;

// The connection is looked up by name on every call.
QSqlDatabase DataSet::database() const { return Database::connection(m_connection); }

// Does not reopen. The automatically derived update table and the cached table columns are
// forgotten, so the next open and tableColumns derive them from the new statement.
void DataSet::setSql(const QString &sql)
{
    m_sql = sql;
    if (m_updateTableAuto)
        m_updateTable.clear();
    m_tableColumns.clear();
}

// Names match without regard to case. An existing entry keeps its spelling and takes the new
// value; for example, "ID" after "id" overwrites "id".
void DataSet::setParam(const QString &name, const QVariant &value)
{
    for (auto it = m_params.begin(); it != m_params.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            it.value() = value;
            return;
        }
    }
    m_params.insert(name, value);
}

// Uses the same case-insensitive match; an unknown name gives an invalid QVariant.
QVariant DataSet::param(const QString &name) const
{
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return QVariant();
}

// ---------------------------------------------------------------- open, close

bool DataSet::parseSimpleSelect(QString *table, QString *rest) const
{
    // Matches "select *" from one plain identifier and captures the table and everything after it.
    // Example: "select * from t where a = 1" gives "t" and " where a = 1". The outputs are written
    // only when the result is true.
    static const QRegularExpression re(QStringLiteral(R"(^\s*select\s+\*\s+from\s+([A-Za-z_][A-Za-z0-9_]*)(\s.*)?$)"),
                                       QRegularExpression::CaseInsensitiveOption
                                           | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(m_sql);
    if (!m.hasMatch())
        return false;
    const QString r = m.captured(2);
    // The rest must be empty or begin with where or order by.
    static const QRegularExpression tail(QStringLiteral(R"(^\s*((where|order\s+by)\b.*)?$)"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    if (!tail.match(r).hasMatch())
        return false;
    // outside literals, no grouping, union or joins
    QString bare;
    // Quotes toggle the state, so text inside literals is dropped and a value like 'union' cannot
    // disqualify the statement. The kept text is lowercased, so the next pattern needs no case
    // option.
    bool inString = false;
    for (const QChar c : r) {
        if (c == QLatin1Char('\''))
            inString = !inString;
        else if (!inString)
            bare += c.toLower();
    }
    static const QRegularExpression forbidden(QStringLiteral(R"(\b(group\s+by|union|join|having|limit|top)\b)"));
    if (forbidden.match(bare).hasMatch())
        return false;
    *table = m.captured(1);
    *rest = r;
    return true;
}

bool DataSet::tableHasKey(const QString &table) const
{
    // Each table's column record is cached by lowercased name. A failed probe caches an empty
    // record, so that table is not probed again and reads as having no key.
    auto it = m_tableRecords.find(table.toLower());
    if (it == m_tableRecords.end()) {
        QSqlQuery q(database());
        QSqlRecord rec;
        if (q.exec(QStringLiteral("select * from %1 where 1=0").arg(table)))
            rec = q.record();
        it = m_tableRecords.insert(table.toLower(), rec);
    }
    // Tries an exact lookup first, then a case-insensitive scan of the field names.
    return it->indexOf(m_keyField) >= 0 || [&] {
        for (int i = 0; i < it->count(); ++i)
            if (it->fieldName(i).compare(m_keyField, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }();
}

void DataSet::readFields(const QSqlRecord &record)
{
    m_fields.clear();
    m_fieldIndex.clear();
    const SqlDialect &dialect = Database::dialectOf(database());
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField f = record.field(i);
        Field field;
        field.name = f.name();
        field.typeId = f.metaType().id();
        field.boolean = dialect.isBooleanField(f);
        // Hooks registered by setDisplayHook are reattached by lowercase name, so they carry over
        // to every open.
        field.hook = m_hooks.value(field.name.toLower());
        // Names are indexed lowercased for fieldIndex. A later duplicate name overwrites the
        // earlier entry in the index.
        m_fieldIndex.insert(field.name.toLower(), int(m_fields.size()));
        m_fields.append(field);
    }
}

// Dates and datetimes become text, so display, sorting and sameValue all see strings. yyyy-MM-dd
// sorts correctly as text. A null date becomes an invalid QVariant.
QVariant DataSet::normalized(const QVariant &v) const
{
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.isNull() ? QVariant() : QVariant(Format::dateTimeText(v.toDateTime()));
    case QMetaType::QDate:
        return v.isNull() ? QVariant() : QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
    default:
        return v;
    }
}

namespace {
// A SQLite row packed into one buffer: the cells' offsets, then each cell
// as a type byte and its bytes. Thousands of rows read this way cost one
// allocation each instead of one per cell; a cell becomes a value only when
// it is shown, sorted or summed.
enum PackedType : char { PackedNull, PackedInt, PackedReal, PackedText, PackedBlob };

// Layout: columns+1 int32 offsets, each giving a cell's start, with the last giving the end. Each
// cell is a type byte followed by its bytes. Example: two columns holding an integer and NULL give
// offsets 12, 21 and 22, a 22-byte row.
QByteArray packRow(sqlite3_stmt *stmt, int columns)
{
    QByteArray out;
    out.resize(qsizetype(sizeof(qint32)) * (columns + 1));
    for (int i = 0; i < columns; ++i) {
        const qint32 offset = qint32(out.size());
        // memcpy is used because the offsets and numbers sit unaligned in the buffer.
        memcpy(out.data() + sizeof(qint32) * i, &offset, sizeof offset);
        switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER: {
            const qint64 v = sqlite3_column_int64(stmt, i);
            out.append(char(PackedInt)).append(reinterpret_cast<const char *>(&v), sizeof v);
            break;
        }
        case SQLITE_FLOAT: {
            const double v = sqlite3_column_double(stmt, i);
            out.append(char(PackedReal)).append(reinterpret_cast<const char *>(&v), sizeof v);
            break;
        }
        case SQLITE_NULL:
            out.append(char(PackedNull));
            break;
        case SQLITE_BLOB:
            out.append(char(PackedBlob))
                .append(static_cast<const char *>(sqlite3_column_blob(stmt, i)), sqlite3_column_bytes(stmt, i));
            break;
        // SQLITE_TEXT lands here and is stored as UTF-8 bytes without a terminator.
        default:
            out.append(char(PackedText))
                .append(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)), sqlite3_column_bytes(stmt, i));
        }
    }
    // The end offset is written last, so the final cell's size is end minus start minus one, like
    // every other cell.
    const qint32 end = qint32(out.size());
    memcpy(out.data() + sizeof(qint32) * columns, &end, sizeof end);
    return out;
}
} // namespace

// column must be below the count the row was packed with. The offsets at column and column+1 bound
// the cell, and size excludes the type byte.
QVariant DataSet::packedValue(const QByteArray &packed, int column)
{
    qint32 from = 0;
    qint32 to = 0;
    memcpy(&from, packed.constData() + sizeof(qint32) * column, sizeof from);
    memcpy(&to, packed.constData() + sizeof(qint32) * (column + 1), sizeof to);
    const char *cell = packed.constData() + from;
    const int size = to - from - 1;
    switch (PackedType(cell[0])) {
    case PackedInt: {
        qint64 v;
        memcpy(&v, cell + 1, sizeof v);
        return QVariant(qlonglong(v));
    }
    case PackedReal: {
        double v;
        memcpy(&v, cell + 1, sizeof v);
        return QVariant(v);
    }
    case PackedNull:
        // as the driver gives NULL
        return QVariant(QMetaType::fromType<QString>());
    case PackedBlob:
        return QVariant(QByteArray(cell + 1, size));
    case PackedText:
        break;
    }
    // Text is the only case left after the switch.
    return QVariant(QString::fromUtf8(cell + 1, size));
}

QVector<QVariant> DataSet::unpacked(const QByteArray &packed, int columns)
{
    QVector<QVariant> values(columns);
    for (int i = 0; i < columns; ++i)
        values[i] = packedValue(packed, i);
    return values;
}

// Reads every row of m_sql at once. The field list comes from the query's record before any row is
// read.
bool DataSet::openFull()
{
    QSqlQuery q(database());
    q.setForwardOnly(true);
    if (!Sql::exec(q, m_sql, m_params)) {
        m_lastError = errorText(q);
        return false;
    }
    readFields(q.record());
    const int n = fieldCount();
    const int keyCol = keyColumn();
    // Each value is normalized, and the row's key is taken from the key column when there is one.
    const auto add = [&](auto &&value) {
        Row r;
        r.values.resize(n);
        for (int i = 0; i < n; ++i)
            r.values[i] = normalized(value(i));
        if (keyCol >= 0)
            r.key = r.values.at(keyCol).toLongLong();
        m_rows.append(std::move(r));
    };
    // The first row comes through the driver, which has stepped to it
    // already; on SQLite the rest are stepped here, cell by cell, as the
    // driver would give them but without its copies of every row.
    if (!q.next())
        return q.lastError().type() == QSqlError::NoError || (m_lastError = errorText(q), false);
    add([&q](int i) { return q.value(i); });
    // The handle is used only when its column count equals the record's, so packed cells line up
    // with m_fields.
    if (sqlite3_stmt *stmt = SqliteHandles::statement(q); stmt && sqlite3_column_count(stmt) == n) {
        int rc;
        // The statement is stepped directly from the second row on, and each row is packed as
        // SQLite returns it. q is not used again after this loop.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row r;
            r.packed = packRow(stmt, n);
            if (keyCol >= 0)
                r.key = packedValue(r.packed, keyCol).toLongLong();
            m_rows.append(std::move(r));
        }
        // Anything other than the normal end of rows fails the open, with SQLite's message as the
        // error.
        if (rc != SQLITE_DONE) {
            m_lastError = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
            return false;
        }
        return true;
    }
    // Drivers other than SQLite keep reading row by row through QSqlQuery.
    while (q.next())
        add([&q](int i) { return q.value(i); });
    return true;
}

namespace {
// Shared by every data set, with a default of 500. setFirstKeys keeps it at least 1.
int s_firstKeys = 500;

// The conditions of "where ... order by ..." without the ordering: the last
// "order by" outside literals and brackets.
QString withoutOrderBy(const QString &rest)
{
    // Works on a copy in which literals, their quotes and bracket contents are blanked but
    // positions are kept, so a match position cuts the original text. Example: " where a in
    // (select b from c order by b) order by a" gives " where a in (select b from c order by b) ".
    QString bare = rest;
    bool inString = false;
    int depth = 0;
    for (QChar &c : bare) {
        const QChar was = c;
        if (was == QLatin1Char('\''))
            inString = !inString;
        if (inString || depth > 0 || was == QLatin1Char('\''))
            c = QLatin1Char(' ');
        if (!inString && was == QLatin1Char('('))
            ++depth;
        else if (!inString && was == QLatin1Char(')'))
            depth = qMax(0, depth - 1);
    }
    static const QRegularExpression orderBy(QStringLiteral(R"(\border\s+by\b)"), QRegularExpression::CaseInsensitiveOption);
    qsizetype at = -1;
    for (auto it = orderBy.globalMatch(bare); it.hasNext();)
        at = it.next().capturedStart();
    // With no order by left, rest is returned unchanged.
    return at < 0 ? rest : rest.left(at);
}
} // namespace

void DataSet::setFirstKeys(int keys) { s_firstKeys = qMax(1, keys); }

int DataSet::firstKeys() { return s_firstKeys; }

bool DataSet::openKeyed(const QString &table, const QString &rest)
{
    m_keyTable = table;
    m_keyRest = rest;
    m_keyOrder.clear();
    // Uses the record that tableHasKey cached for the table, so open() must have called it first.
    readFields(m_tableRecords.value(table.toLower()));
    // m_reopenKey is passed on, so a current key beyond the first screen can be held as a
    // provisional row.
    if (!readKeys(m_reopenKey))
        return false;
    m_keyed = true;
    return true;
}

QString DataSet::keySql() const
{
    // An active database sort replaces the statement's own ordering. Example: with rest " where a
    // = 1 order by k" and m_keyOrder "n, k", the query becomes "select k from t where a = 1  order
    // by n, k".
    const QString rest = m_keyOrder.isEmpty() ? m_keyRest : withoutOrderBy(m_keyRest) + QStringLiteral(" order by ") + m_keyOrder;
    return QStringLiteral("select %1 from %2%3").arg(m_keyField, m_keyTable, rest);
}

// The keys in the list's order: as many as a first screen needs here, the
// rest in the background when there are more. A current key that is not
// among the first is shown after them until its place is known.
bool DataSet::readKeys(qint64 currentKey)
{
    // Any earlier background read is forgotten, so its result is not taken for this list.
    m_keyFuture = QFuture<KeyReader::Result>();
    if (m_keyWatcher)
        m_keyWatcher->setFuture(m_keyFuture);
    const QSqlDatabase db = database();
    const QString sql = keySql();
    const bool background = m_background && KeyReader::canReadInBackground(db);
    // A background-capable connection first reads at most s_firstKeys+1 keys; otherwise the whole
    // list is read here.
    KeyReader::Result r = background ? readFirstKeys(db, sql) : KeyReader::read(db, sql, m_params);
    if (!r.ok) {
        m_lastError = r.error;
        return false;
    }
    bool complete = true;
    // More than s_firstKeys keys means more exist. Example: 501 keys with s_firstKeys at 500 keep
    // 500, mark the list incomplete and start a full read whose end calls onKeysRead. The watcher
    // is created once and reused.
    if (background && r.keys.size() > s_firstKeys) {
        r.keys.resize(s_firstKeys);
        complete = false;
        if (!m_keyWatcher) {
            m_keyWatcher = new QFutureWatcher<KeyReader::Result>(this);
            connect(m_keyWatcher, &QFutureWatcherBase::finished, this, &DataSet::onKeysRead);
        }
        m_keyFuture = KeyReader::start(this, db, sql, m_params);
        m_keyWatcher->setFuture(m_keyFuture);
    }
    // Rows start as keys only, and their values load on demand. Callers wrap this in a model
    // reset.
    m_keysComplete = complete;
    m_provisional = -1;
    m_rows.clear();
    m_rows.resize(r.keys.size());
    for (int i = 0; i < r.keys.size(); ++i)
        m_rows[i].key = r.keys.at(i);
    // A current key not among the first is appended as a provisional row; takeAllKeys removes it.
    if (!complete && currentKey > 0 && !r.keys.contains(currentKey)) {
        Row p;
        p.key = currentKey;
        m_rows.append(std::move(p));
        m_provisional = int(m_rows.size()) - 1;
    }
    // Storage indexes changed, so the key map, load order and column cache no longer apply.
    m_keyToStorage.clear();
    m_loadOrder.clear();
    m_columnCache.clear();
    return true;
}

// The first keys of the list, one more than are shown (to tell whether there
// are more). PostgreSQL's planner cannot tell how many rows a condition such
// as "like '%科技%'" keeps; expecting few, it reads and sorts the whole table
// to find the first. In key order the keys are read in ranges of the key
// instead, each a walk of its index, until there are enough.
KeyReader::Result DataSet::readFirstKeys(const QSqlDatabase &db, const QString &sql) const
{
    const SqlDialect &dialect = Database::dialectOf(db);
    static const QRegularExpression keyOrder(QStringLiteral(R"(\border\s+by\s+(\w+)\s*(asc)?\s*$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto m = keyOrder.match(m_keyRest);
    // The ranged walk is used only on PostgreSQL, with no database sort active, and with rest
    // ending in "order by <key>" (optionally asc). Anything else asks the dialect for the first
    // s_firstKeys+1 rows.
    if (dialect.backend() != Backend::Psql || !m_keyOrder.isEmpty() || !m.hasMatch()
        || m.captured(1).compare(m_keyField, Qt::CaseInsensitive) != 0)
        return KeyReader::read(db, dialect.firstRows(sql, s_firstKeys + 1), m_params);
    QSqlQuery bounds(db);
    // The bounds span the whole table, not only the rows the conditions keep.
    if (!bounds.exec(QStringLiteral("select min(%1), max(%1) from %2").arg(m_keyField, m_keyTable)) || !bounds.next()) {
        KeyReader::Result failed;
        failed.error = Sql::errorText(bounds.lastError());
        return failed;
    }
    // the statement's own conditions in brackets (an OR in them must not
    // take the range in), then the range
    QString conditions = withoutOrderBy(m_keyRest);
    static const QRegularExpression where(QStringLiteral(R"(^\s*where\b)"), QRegularExpression::CaseInsensitiveOption);
    const auto w = where.match(conditions);
    // Example: " where name like :p order by k" becomes " where ( name like :p ) and", and the
    // query continues with "k > :keyAfter and k <= :keyUpTo order by k".
    conditions = w.hasMatch() ? QStringLiteral(" where (%1) and").arg(conditions.mid(w.capturedEnd())) : QStringLiteral(" where");
    const QString ranged = QStringLiteral("select %1 from %2%3 %1 > :keyAfter and %1 <= :keyUpTo order by %1")
                               .arg(m_keyField, m_keyTable, conditions);
    const qint64 last = bounds.value(1).toLongLong();
    // Each range covers 40 key values per wanted key; with 500 keys, that is 20000.
    const qint64 span = qint64(s_firstKeys) * 40;
    KeyReader::Result all;
    all.ok = true;
    QVariantMap params = m_params;
    // Starts just below the smallest key and moves range by range until past the largest key or
    // until more than s_firstKeys keys are found. Each range asks only for the keys still missing.
    // Example: if the first range gives 120 keys, the next asks for at most 381.
    for (qint64 after = bounds.value(0).toLongLong() - 1, upTo = 0; after < last && all.keys.size() <= s_firstKeys;) {
        upTo = after + span;
        params.insert(QStringLiteral("keyAfter"), after);
        params.insert(QStringLiteral("keyUpTo"), upTo);
        const KeyReader::Result part =
            KeyReader::read(db, dialect.firstRows(ranged, s_firstKeys + 1 - int(all.keys.size())), params);
        if (!part.ok)
            return part;
        all.keys += part.keys;
        after = upTo;
    }
    return all;
}

void DataSet::onKeysRead()
{
    // Returns if the list is already complete or if a signal arrives for an unfinished future.
    if (m_keysComplete || !m_keyFuture.isFinished())
        return;
    KeyReader::Result r = m_keyFuture.resultCount() > 0 ? m_keyFuture.result() : KeyReader::Result();
    m_keyFuture = QFuture<KeyReader::Result>();
    if (!r.ok) {
        // the background could not read (a lock held too long, a lost
        // connection): read here rather than show a short list
        r = KeyReader::read(database(), keySql(), m_params);
        if (!r.ok) {
            m_lastError = r.error;
            qWarning("DataSet: the rest of the list could not be read: %s", qPrintable(r.error));
            // When both reads fail, the keys already shown are kept, without the provisional one,
            // so loading still ends with a consistent list.
            r.keys.clear();
            for (int i = 0; i < m_rows.size(); ++i)
                if (i != m_provisional)
                    r.keys.append(m_rows.at(i).key);
        }
    }
    takeAllKeys(r.keys);
}

// Blocks until the background read finishes, then takes its keys. Lists that are already complete,
// including every full read, return at once.
void DataSet::fetchAll()
{
    if (m_keysComplete)
        return;
    m_keyFuture.waitForFinished();
    onKeysRead();
}

void DataSet::takeAllKeys(const QVector<qint64> &keys)
{
    // The current key is remembered so the same record can be found again in the new list.
    const qint64 currentKey = m_current >= 0 ? keyOf(m_current) : 0;
    const bool provisional = m_provisional >= 0;
    const int known = int(m_rows.size()) - (provisional ? 1 : 0);
    // Prefix means the full list begins with exactly the keys shown and no provisional row was
    // added.
    bool prefix = !provisional && keys.size() >= known;
    for (int i = 0; prefix && i < known; ++i)
        prefix = m_rows.at(i).key == keys.at(i);
    m_keysComplete = true;
    m_provisional = -1;
    if (prefix) {
        // the usual case: the first keys are still the first, the rest follow
        if (keys.size() > known) {
            // The extra rows are announced as an insert, so loaded values, the view and the
            // selection above them stay as they are. Example: 500 shown and 1200 in total inserts
            // rows 500..1199.
            beginInsertRows({}, known, int(keys.size()) - 1);
            m_rows.resize(keys.size());
            for (int i = known; i < keys.size(); ++i) {
                m_rows[i].key = keys.at(i);
                m_view.append(i);
            }
            rebuildViewPos();
            m_keyToStorage.clear();
            m_columnCache.clear();
            endInsertRows();
        }
    } else {
        // In any other case the list is replaced by a model reset.
        beginResetModel();
        m_rows.clear();
        m_rows.resize(keys.size());
        for (int i = 0; i < keys.size(); ++i)
            m_rows[i].key = keys.at(i);
        m_keyToStorage.clear();
        m_loadOrder.clear();
        m_columnCache.clear();
        buildView();
        endResetModel();
    }
    // The current record is found by key; if it is gone, the old position is kept within the new
    // bounds.
    int row = currentKey > 0 ? findKey(currentKey) : -1;
    if (row < 0 && !m_view.isEmpty())
        row = qBound(0, m_current, recordCount() - 1);
    // The row change is signalled after a reset or a move; completed() is emitted in every case.
    if (!prefix || row != m_current) {
        m_current = row;
        emit currentRowChanged(row);
    }
    emit completed();
}

bool DataSet::open()
{
    // An open data set is left as it is; reopen() reloads it.
    if (m_open)
        return true;
    m_lastError.clear();
    // The master's current value is copied into the parameter before the statement runs.
    if (m_master && m_linked)
        setParam(m_masterParam, masterValue());
    beginResetModel();
    m_rows.clear();
    m_view.clear();
    m_viewPos.clear();
    m_keyed = false;
    m_keysComplete = true;
    m_provisional = -1;
    m_keyOrder.clear();
    m_keyToStorage.clear();
    m_loadOrder.clear();
    m_columnCache.clear();
    m_appliedKeys.clear();
    m_sortText.clear();
    m_sortKeys.clear();
    // All previous state goes, including the edit buffer, any pending changes and the sort keys,
    // so each open starts unsorted.
    m_editStorage = -1;
    m_editBuffer.clear();
    m_fields.clear();
    m_fieldIndex.clear();

    QString table, rest;
    const bool simple = parseSimpleSelect(&table, &rest);
    if (simple && m_updateTableAuto)
        m_updateTable = table;
    bool ok;
    // Keyed only when the statement is simple and its table has the key field; otherwise every row
    // is read.
    if (simple && tableHasKey(table))
        ok = openKeyed(table, rest);
    else
        ok = openFull();
    // On failure the model is left empty with no current row.
    if (!ok) {
        m_rows.clear();
        m_fields.clear();
        m_fieldIndex.clear();
        endResetModel();
        m_current = -1;
        emit currentRowChanged(-1);
        return false;
    }
    m_open = true;
    buildView();
    endResetModel();
    // straight onto the row asked for: the details follow one row, not two
    const int keptRow = m_reopenKey > 0 ? findKey(m_reopenKey) : -1;
    // force makes currentRowChanged fire even when the row number equals the one before.
    setCurrentInternal(keptRow >= 0 ? keptRow : (m_view.isEmpty() ? -1 : 0), true);
    emit opened();
    return true;
}

void DataSet::close()
{
    // Closing an already closed and empty data set does nothing. The field list is kept, so field
    // names stay known.
    if (!m_open && m_rows.isEmpty())
        return;
    beginResetModel();
    m_open = false;
    m_rows.clear();
    m_view.clear();
    m_viewPos.clear();
    m_keyToStorage.clear();
    m_loadOrder.clear();
    m_columnCache.clear();
    m_appliedKeys.clear();
    m_editStorage = -1;
    m_editBuffer.clear();
    m_keyed = false;
    m_keysComplete = true;
    m_provisional = -1;
    m_keyFuture = QFuture<KeyReader::Result>();
    if (m_keyWatcher)
        m_keyWatcher->setFuture(m_keyFuture);
    endResetModel();
    m_current = -1;
    emit currentRowChanged(-1);
    emit closed();
}

bool DataSet::openAt(qint64 key)
{
    // The key is used during open and then cleared, so later opens start at the first row.
    m_reopenKey = key;
    const bool ok = open();
    m_reopenKey = 0;
    return ok;
}

bool DataSet::reopen()
{
    // The key and the old position are both kept, the position as a fallback when the record is
    // gone.
    const qint64 key = m_current >= 0 ? keyOf(m_current) : 0;
    const int oldRow = m_current;
    close();
    if (!openAt(key))
        return false;
    int row = key > 0 ? findKey(key) : -1;
    if (row < 0 && oldRow >= 0 && !m_view.isEmpty())
        row = qMin(oldRow, recordCount() - 1);
    // open() already placed the current row on the key's row or on row 0, so only a later row
    // needs a move.
    if (row > 0)
        setCurrentRow(row);
    return true;
}

// ------------------------------------------------------------------ reading

int DataSet::keyColumn() const { return fieldIndex(m_keyField); }

void DataSet::trimLoaded() const
{
    // Only rows loaded by loadPage are counted. Once their number passes kMaxLoadedRows, the
    // oldest are dropped until three quarters of the limit remain.
    if (int(m_loadOrder.size()) <= kMaxLoadedRows)
        return;
    const int keep = kMaxLoadedRows * 3 / 4;
    const int currentStorage = storageOf(m_current);
    while (int(m_loadOrder.size()) > keep) {
        const int s = m_loadOrder.front();
        m_loadOrder.pop_front();
        if (s < 0 || s >= m_rows.size())
            continue;
        Row &r = m_rows[s];
        // Changed rows, the row being edited and the current row keep their values. They still
        // leave m_loadOrder, so they are not considered again unless they are loaded anew.
        if (r.status != Unchanged || s == m_editStorage || s == currentStorage)
            continue;
        r.values = QVector<QVariant>();
    }
}

void DataSet::loadPage(const QVector<int> &storages) const
{
    if (storages.isEmpty())
        return;
    // Maps each wanted key to its storage index, and tracks the lowest and highest key for the
    // range test.
    QHash<qint64, int> wanted;
    qint64 low = std::numeric_limits<qint64>::max(), high = std::numeric_limits<qint64>::min();
    for (int i = 0; i < storages.size(); ++i) {
        const qint64 key = m_rows.at(storages.at(i)).key;
        wanted.insert(key, storages.at(i));
        low = qMin(low, key);
        high = qMax(high, key);
    }
    QString sql;
    QVariantMap params;
    // A range is used when the keys span less than twice their count. Example: 50 keys from 101 to
    // 150 span 49, so a range is read. Keys 10, 500 and 9000 span 8990, so an "in (:k0,:k1,:k2)"
    // list is used instead.
    if (high - low < qint64(storages.size()) * 2) {
        // keys close together (the usual "order by F_ID" list) are read as one
        // range of the key's index, about twice as fast as a lookup per key;
        // rows of the range that are not wanted are passed over
        sql = QStringLiteral("select * from %1 where %2 >= :klow and %2 <= :khigh").arg(m_keyTable, m_keyField);
        params.insert(QStringLiteral("klow"), low);
        params.insert(QStringLiteral("khigh"), high);
    } else {
        QStringList marks;
        for (int i = 0; i < storages.size(); ++i) {
            marks.append(QStringLiteral(":k%1").arg(i));
            params.insert(QStringLiteral("k%1").arg(i), m_rows.at(storages.at(i)).key);
        }
        sql = QStringLiteral("select * from %1 where %2 in (%3)").arg(m_keyTable, m_keyField, marks.join(QLatin1Char(',')));
    }
    QSqlQuery q(database());
    q.setForwardOnly(true);
    const int n = fieldCount();
    const int keyCol = keyColumn();
    if (Sql::exec(q, sql, params)) {
        while (q.next()) {
            // Rows can arrive in any order and the range can bring unwanted ones, so each is
            // matched by key and removed once filled.
            const qint64 key = q.value(keyCol).toLongLong();
            const auto it = wanted.find(key);
            if (it == wanted.end())
                continue;
            Row &r = m_rows[it.value()];
            r.values.resize(n);
            for (int i = 0; i < n; ++i)
                r.values[i] = normalized(q.value(i));
            m_loadOrder.push_back(it.value());
            wanted.erase(it);
        }
    }
    // rows gone since the keys were read show empty, and are not asked for again
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        // If the query failed, every wanted row ends up here as well, with nulls and its key.
        Row &r = m_rows[it.value()];
        r.values = QVector<QVariant>(n);
        if (keyCol >= 0)
            r.values[keyCol] = it.key();
        m_loadOrder.push_back(it.value());
    }
}

void DataSet::ensureLoaded(int storage) const
{
    // Nothing is done when the row is out of range, already holds values, or when there are no
    // fields.
    if (storage < 0 || storage >= m_rows.size() || !m_rows.at(storage).values.isEmpty() || fieldCount() == 0)
        return;
    // Trimming runs before the page loads, so the rows about to be filled are not dropped at once.
    trimLoaded();
    QVector<int> page;
    const int pos = storage < m_viewPos.size() ? m_viewPos.at(storage) : -1;
    // A row outside the view is loaded alone.
    if (pos < 0) {
        page.append(storage);
    } else {
        // The page starts a quarter of kPageSize above the row and takes kPageSize view rows from
        // there, loading only those still empty, so most of the preloading lies below the row.
        const int from = qMax(0, pos - kPageSize / 4);
        const int to = qMin(int(m_view.size()), from + kPageSize);
        for (int i = from; i < to; ++i)
            if (m_rows.at(m_view.at(i)).values.isEmpty())
                page.append(m_view.at(i));
    }
    loadPage(page);
}

// storage must be a valid index. The returned reference points into m_rows and is valid until the
// rows change or the row is trimmed.
const QVector<QVariant> &DataSet::rowValues(int storage) const
{
    // A packed row is unpacked once and its buffer released.
    if (storage >= 0 && storage < m_rows.size() && !m_rows.at(storage).packed.isEmpty()) {
        Row &r = m_rows[storage];
        r.values = unpacked(r.packed, fieldCount());
        r.packed = QByteArray();
    }
    ensureLoaded(storage);
    return m_rows.at(storage).values;
}

// Unlike value(), this never pages whole rows in, so sorting and locating read only the columns
// they need.
QVariant DataSet::storageValue(int storage, int column) const
{
    if (storage < 0 || storage >= m_rows.size() || column < 0 || column >= fieldCount())
        return QVariant();
    if (storage == m_editStorage)
        return m_editBuffer.value(column);
    const Row &r = m_rows.at(storage);
    if (!r.values.isEmpty())
        return r.values.value(column);
    if (!r.packed.isEmpty())
        return packedValue(r.packed, column);
    // A keyed row that is not loaded takes its value from the column cache: one query for that
    // column over the whole list.
    if (m_keyed)
        return columnCache(column).value(storage);
    return QVariant();
}

// Each column's values are cached per storage index until a clear. Rows the query does not return
// stay invalid.
const QVector<QVariant> &DataSet::columnCache(int column) const
{
    auto it = m_columnCache.find(column);
    if (it != m_columnCache.end())
        return *it;
    QVector<QVariant> values(m_rows.size());
    // The key-to-storage map is built lazily here and in findKey, and rebuilt after every clear.
    if (m_keyToStorage.isEmpty())
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).key > 0)
                m_keyToStorage.insert(m_rows.at(i).key, i);
    QSqlQuery q(database());
    q.setForwardOnly(true);
    // Runs the statement's own conditions and order, selecting only the key and the one column.
    if (Sql::exec(q, QStringLiteral("select %1, %2 from %3%4").arg(m_keyField, fieldName(column), m_keyTable, m_keyRest),
                  m_params)) {
        while (q.next()) {
            const int s = m_keyToStorage.value(q.value(0).toLongLong(), -1);
            if (s >= 0)
                values[s] = normalized(q.value(1));
        }
    }
    return *m_columnCache.insert(column, values);
}

QString DataSet::fieldName(int column) const
{
    return column >= 0 && column < m_fields.size() ? m_fields.at(column).name : QString();
}

// Lookups ignore case; an unknown name gives -1.
int DataSet::fieldIndex(const QString &name) const { return m_fieldIndex.value(name.toLower(), -1); }

bool DataSet::isBooleanField(int column) const { return column >= 0 && column < m_fields.size() && m_fields.at(column).boolean; }

// Number types count as numeric except booleans, which isNumberType alone would include.
bool DataSet::isNumericField(int column) const
{
    return column >= 0 && column < m_fields.size() && isNumberType(m_fields.at(column).typeId) && !m_fields.at(column).boolean;
}

QVariant DataSet::value(const QString &field) const { return value(m_current, fieldIndex(field)); }

QVariant DataSet::value(int row, const QString &field) const { return value(row, fieldIndex(field)); }

// A view row maps to its storage row. The row being edited answers from the edit buffer; any other
// row may load its page.
QVariant DataSet::value(int row, int column) const
{
    const int s = storageOf(row);
    if (s < 0 || column < 0 || column >= fieldCount())
        return QVariant();
    if (s == m_editStorage)
        return m_editBuffer.value(column);
    return rowValues(s).value(column);
}

QString DataSet::text(const QString &field) const { return Format::plainText(value(field)); }

// A display hook registered for the field replaces Format::plainText.
QString DataSet::displayText(int row, int column) const
{
    const QVariant v = value(row, column);
    if (column >= 0 && column < m_fields.size() && m_fields.at(column).hook)
        return m_fields.at(column).hook(v);
    return Format::plainText(v);
}

// An empty map when there is no current row. Fields with the same name keep the last value.
QVariantMap DataSet::currentRecord() const
{
    QVariantMap out;
    if (m_current < 0)
        return out;
    for (int i = 0; i < fieldCount(); ++i)
        out.insert(fieldName(i), value(m_current, i));
    return out;
}

qint64 DataSet::keyOf(int row) const
{
    const int s = storageOf(row);
    if (s < 0)
        return 0;
    // Keyed lists, and rows whose key is already known, answer from the stored key. Other rows
    // read the key column, or give 0 when there is none.
    if (m_rows.at(s).key != 0 || m_keyed)
        return m_rows.at(s).key;
    const int kc = keyColumn();
    return kc >= 0 ? value(row, kc).toLongLong() : 0;
}

int DataSet::rowOfKey(qint64 key) const
{
    // Waits for the full key list, so a key beyond the first screen is found too. findKey alone
    // searches only the keys known so far.
    const_cast<DataSet *>(this)->fetchAll();
    return findKey(key);
}

int DataSet::findKey(qint64 key) const
{
    // Key 0 is what removed rows carry, so it is never found.
    if (key == 0)
        return -1;
    if (m_keyToStorage.isEmpty())
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows.at(i).key != 0)
                m_keyToStorage.insert(m_rows.at(i).key, i);
    const int s = m_keyToStorage.value(key, -1);
    // Gives a view row, or -1 when the storage row is not in the view.
    if (s >= 0 && s < m_viewPos.size())
        return m_viewPos.at(s);
    return -1;
}

void DataSet::setDisplayHook(const QString &field, DisplayHook hook)
{
    const int column = fieldIndex(field);
    if (column >= 0)
        m_fields[column].hook = hook;
    // Applies to the open field and is kept for readFields on later opens.
    m_hooks.insert(field.toLower(), std::move(hook));
    // Repaints every cell's DisplayRole so the hook shows at once.
    if (!m_view.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
}

void DataSet::setEmptyDateFields(const QStringList &fields)
{
    for (const QString &f : fields)
        setDisplayHook(f, Format::emptyDateHook);
}

// ----------------------------------------------------------------- position

bool DataSet::setCurrentRow(int row)
{
    // True only when the row became current; posting the edit row can fail and stop the move.
    if (row < 0 || row >= recordCount())
        return false;
    setCurrentInternal(row, false);
    return m_current == row;
}

void DataSet::setCurrentInternal(int row, bool force)
{
    // force re-emits for the same row; otherwise a move to the current row does nothing.
    if (row == m_current && !force)
        return;
    // Leaving the row being edited posts it first; if posting fails, the row does not move and no
    // signal is sent.
    if (m_editStorage >= 0 && storageOf(row) != m_editStorage && m_open) {
        if (!post())
            return;
        // posting may have removed rows
        if (row >= recordCount())
            row = recordCount() - 1;
    }
    m_current = row;
    emit currentRowChanged(row);
}

void DataSet::first()
{
    if (!isEmpty())
        setCurrentRow(0);
}

void DataSet::prior()
{
    if (m_current > 0)
        setCurrentRow(m_current - 1);
}

void DataSet::next()
{
    // Stays within the rows known so far, while last() waits for every key so that it reaches the
    // real last record.
    if (m_current >= 0 && m_current < recordCount() - 1)
        setCurrentRow(m_current + 1);
}

void DataSet::last()
{
    fetchAll();
    if (!isEmpty())
        setCurrentRow(recordCount() - 1);
}

bool DataSet::locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs)
{
    const int col = fieldIndex(field);
    if (col < 0)
        return false;
    // The whole list is needed, so a match beyond the first screen is found.
    fetchAll();
    const bool number = isNumberType(value.typeId());
    const QString text = value.toString();
    // Rows are scanned in view order and the first match becomes current. Example: a numeric value
    // 5 matches 5.0 in a double column; the text "5" against an integer column compares "5" with
    // "5", following cs.
    for (int row = 0; row < recordCount(); ++row) {
        const QVariant v = storageValue(m_view.at(row), col);
        bool match;
        if (v.isNull() || !v.isValid())
            match = value.isNull() || !value.isValid();
        else if (number && isNumberType(v.typeId()))
            match = v.toDouble() == value.toDouble();
        else
            match = v.toString().compare(text, cs) == 0;
        if (match) {
            setCurrentRow(row);
            return m_current == row;
        }
    }
    return false;
}

// -------------------------------------------------------------------- order

void DataSet::rebuildViewPos()
{
    // Every storage index starts at -1, so deleted rows and rows outside the view map to no row.
    m_viewPos.fill(-1, m_rows.size());
    for (int i = 0; i < m_view.size(); ++i)
        m_viewPos[m_view.at(i)] = i;
}

void DataSet::buildView()
{
    m_view.clear();
    m_view.reserve(m_rows.size());
    // Every row not marked Deleted goes in, in storage order, before any sort.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).status != Deleted)
            m_view.append(i);
    applySort();
}

void DataSet::applySort()
{
    // A local sort applies only when there are sort keys and the database is not ordering the
    // keys.
    if (!m_sortKeys.isEmpty() && m_keyOrder.isEmpty()) {
        const QCollator collator = makeCollator();
        // one pass per key column: the values, with collation keys for text
        struct KeyCol
        {
            QVector<QVariant> values;
            bool desc;
        };
        // Each key column's values are gathered once, indexed by storage, so the comparisons load
        // nothing.
        QVector<KeyCol> cols;
        for (const auto &[col, desc] : std::as_const(m_sortKeys)) {
            KeyCol kc;
            kc.desc = desc;
            kc.values.resize(m_rows.size());
            for (int s : std::as_const(m_view))
                kc.values[s] = storageValue(s, col);
            cols.append(std::move(kc));
        }
        // A stable sort keeps equal rows in storage order. Nulls come first in ascending order and
        // last in descending order.
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (const KeyCol &kc : cols) {
                const int c = compareValues(kc.values.at(a), kc.values.at(b), collator);
                if (c != 0)
                    return kc.desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // m_viewPos is rebuilt whether or not anything was sorted.
    rebuildViewPos();
}

// A keyed list is ordered by the database (through the columns' indexes and
// their case-insensitive collation) rather than by reading a column of every
// row; not while changes of its own are waiting, which the database lacks.
bool DataSet::sortInDatabase()
{
    // Refused for full reads, during an edit, between applyUpdates and commitUpdates, or with
    // changes still pending.
    if (!m_keyed || m_editStorage >= 0 || !m_appliedKeys.isEmpty() || hasPendingUpdates())
        return false;
    const SqlDialect &dialect = Database::dialectOf(database());
    // With no sort keys the terms stay empty, m_keyOrder becomes empty, and keySql falls back to
    // the statement's own order.
    QStringList terms;
    for (const auto &[col, desc] : std::as_const(m_sortKeys))
        terms.append(dialect.orderTerm(fieldName(col), desc));
    // ties keep one order, the way the index has them (a key is never NULL:
    // no NULL placement, which PostgreSQL would not match to the index)
    if (!terms.isEmpty())
        terms.append(m_keyField + (m_sortKeys.constLast().second ? QStringLiteral(" DESC") : QString()));
    const qint64 currentKey = m_current >= 0 ? keyOf(m_current) : 0;
    const QString before = m_keyOrder;
    m_keyOrder = terms.join(QStringLiteral(", "));
    beginResetModel();
    // If the reread fails, the previous order text comes back and the rows stay as they were.
    const bool ok = readKeys(currentKey);
    if (ok)
        buildView();
    else
        m_keyOrder = before;
    endResetModel();
    if (!ok)
        return false;
    // The current record is found again by key; if it is not found, the first row becomes current.
    // The signal is emitted in every case.
    m_current = currentKey > 0 ? findKey(currentKey) : -1;
    if (m_current < 0 && !m_view.isEmpty())
        m_current = 0;
    emit currentRowChanged(m_current);
    return true;
}

void DataSet::setSortText(const QString &sortText)
{
    // Any pending edit is posted before the order changes.
    if (m_editStorage >= 0)
        post();
    m_sortText = sortText;
    m_sortKeys.clear();
    // Parses "field [desc], …". Unknown fields are skipped, and any second word other than DESC
    // means ascending. Example: "name desc, code" gives name descending, then code ascending.
    const auto parts = sortText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.isEmpty())
            continue;
        const int col = fieldIndex(words.first());
        if (col < 0)
            continue;
        const bool desc = words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        m_sortKeys.append({col, desc});
    }
    // A closed data set only keeps the parsed keys; open() clears them.
    if (!m_open)
        return;
    if (sortInDatabase())
        return;
    // The local sort needs every key, and clearing m_keyOrder lets applySort run.
    fetchAll();
    m_keyOrder.clear();
    const int currentStorage = storageOf(m_current);
    emit layoutAboutToBeChanged();
    buildView();
    emit layoutChanged();
    // The current record keeps its storage row and takes whatever view row the sort gives it.
    if (currentStorage >= 0) {
        m_current = m_viewPos.value(currentStorage, -1);
        emit currentRowChanged(m_current);
    }
}

double DataSet::columnSum(const QString &field) const
{
    const int col = fieldIndex(field);
    if (col < 0)
        return 0;
    // Waits for every key, so the sum covers the whole list and not the first screen.
    const_cast<DataSet *>(this)->fetchAll();
    double sum = 0;
    // Only rows in the view count, so deleted rows are left out and an unposted edit is included.
    // Null or non-numeric values add 0.
    for (int s : m_view)
        sum += storageValue(s, col).toDouble();
    return sum;
}

// ------------------------------------------------------------------- master

void DataSet::setMaster(DataSet *master, const QString &param, const QString &masterField, MasterValueFilter valueFilter)
{
    // Replaces the filter and any earlier connection. This does not reopen.
    m_masterFilter = std::move(valueFilter);
    if (m_masterConn)
        disconnect(m_masterConn);
    m_master = master;
    m_masterParam = param;
    // The master field defaults to the parameter's name.
    m_masterField = masterField.isEmpty() ? param : masterField;
    m_linked = master != nullptr;
    if (master)
        m_masterConn = connect(master, &DataSet::currentRowChanged, this, &DataSet::onMasterChanged);
}

// Stops following the master; the connection stays for attachMaster.
void DataSet::detachMaster() { m_linked = false; }

QVariant DataSet::masterValue() const
{
    const QVariant v = m_master ? m_master->value(m_masterField) : QVariant();
    return m_masterFilter ? m_masterFilter(v) : v;
}

void DataSet::attachMaster()
{
    if (!m_master)
        return;
    m_linked = true;
    // The parameter takes the master's current value without reopening.
    setParam(m_masterParam, masterValue());
}

void DataSet::onMasterChanged()
{
    if (!m_linked || !m_master)
        return;
    const QVariant value = masterValue();
    // the master moved within the same value (a sort, the rest of a long
    // list coming in): the rows are those already shown
    if (m_open && sameValue(value, param(m_masterParam)))
        return;
    // A closed detail only stores the new value for its next open.
    setParam(m_masterParam, value);
    if (m_open) {
        close();
        open();
    }
}

// ------------------------------------------------------------------ editing

void DataSet::setUpdateTable(const QString &table, const QString &keyField)
{
    m_updateTable = table;
    // An empty table name means the table is derived from the statement on each open.
    m_updateTableAuto = table.isEmpty();
    m_keyField = keyField;
    m_tableColumns.clear();
}

QStringList DataSet::tableColumns() const
{
    // Names are cached lowercased. They decide which fields are written, so fields the table
    // lacks, such as computed ones, are left out of inserts and updates.
    if (m_tableColumns.isEmpty() && !m_updateTable.isEmpty()) {
        // the columns as a statement sees them: PostgreSQL folds an unquoted
        // name such as t_GooDrec, which the driver's table lookup does not
        QSqlQuery q(database());
        QSqlRecord rec;
        if (q.exec(QStringLiteral("select * from %1 where 1=0").arg(m_updateTable)))
            rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            m_tableColumns.append(rec.fieldName(i).toLower());
    }
    return m_tableColumns;
}

bool DataSet::append()
{
    if (!m_open)
        return false;
    // Waits for every key, so the new row comes after every record. A pending edit is posted
    // first.
    fetchAll();
    if (m_editStorage >= 0 && !post())
        return false;
    // The new row holds only nulls, sits at the end of the view without sorting into place, and is
    // edited and made current at once.
    Row r;
    r.values = QVector<QVariant>(fieldCount());
    r.status = Inserted;
    const int storage = int(m_rows.size());
    const int row = int(m_view.size());
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(r);
    m_view.append(storage);
    m_viewPos.append(row);
    endInsertRows();
    m_editStorage = storage;
    m_editState = State::Insert;
    m_editBuffer = r.values;
    m_current = row;
    emit currentRowChanged(row);
    return true;
}

bool DataSet::setValue(const QString &field, const QVariant &value)
{
    const int col = fieldIndex(field);
    // Waits for every key before changing a value.
    fetchAll();
    if (col < 0 || m_current < 0)
        return false;
    return setValue(m_current, col, value);
}

bool DataSet::setValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
        return false;
    // Moving to another row posts any pending edit first; if the move fails, so does the change.
    if (row != m_current) {
        setCurrentInternal(row, false);
        if (m_current != row)
            return false;
    }
    const int s = m_view.at(row);
    // The first change copies the row's values into the buffer, loading the row if needed.
    if (m_editStorage < 0) {
        m_editStorage = s;
        m_editState = m_rows.at(s).status == Inserted ? State::Insert : State::Edit;
        m_editBuffer = rowValues(s);
        if (m_editBuffer.size() != fieldCount())
            m_editBuffer.resize(fieldCount());
    }
    m_editBuffer[column] = value;
    // The column's cached values are dropped so they are read again.
    m_columnCache.remove(column);
    emit dataChanged(index(row, column), index(row, column));
    // m_inFieldHook stops the hook from running again for values the hook itself sets.
    if (m_fieldChangeHook && !m_inFieldHook) {
        m_inFieldHook = true;
        m_fieldChangeHook(*this, row, fieldName(column));
        m_inFieldHook = false;
    }
    return true;
}

void DataSet::finishEdit()
{
    m_editStorage = -1;
    m_editState = State::Browse;
    m_editBuffer.clear();
}

bool DataSet::post()
{
    // Nothing to post counts as success.
    if (m_editStorage < 0)
        return true;
    const int s = m_editStorage;
    Row &r = m_rows[s];
    if (m_cached) {
        // In cached mode the first change keeps the original values for writing only changed
        // columns and for cancelling. An inserted row keeps its Inserted status.
        if (r.status == Unchanged) {
            r.original = rowValues(s);
            r.status = Modified;
        }
        r.values = m_editBuffer;
        finishEdit();
        emit dataEdited();
        return true;
    }
    // A failed write keeps the buffer, so the edit can be corrected or cancelled; the reason is in
    // m_lastError.
    QString error;
    if (!writeRow(s, &error)) {
        m_lastError = error;
        return false;
    }
    finishEdit();
    // Written values change query results, so every cached column is dropped.
    m_columnCache.clear();
    const int row = m_viewPos.value(s, -1);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
    emit dataEdited();
    return true;
}

bool DataSet::writeRow(int storage, QString *error)
{
    Row &r = m_rows[storage];
    if (m_updateTable.isEmpty()) {
        *error = QStringLiteral("没有可以更新的数据表");
        return false;
    }
    // An edit of an inserted row is written as an insert; any other edit is written as an update.
    if (m_editState == State::Insert || r.status == Inserted) {
        qint64 key = 0;
        if (!writeInsert(r, m_editBuffer, error, &key))
            return false;
        r.key = key;
        r.status = Unchanged;
        r.values = m_editBuffer;
        const int kc = keyColumn();
        if (kc >= 0)
            r.values[kc] = key;
        m_keyToStorage.clear();
        // The row is read back by its new key, so values the database filled in appear.
        if (key > 0)
            reloadRow(storage);
        return true;
    }
    // Compared against the row's stored values, so only changed columns are written.
    if (!writeUpdate(r, m_editBuffer, rowValues(storage), error))
        return false;
    r.values = m_editBuffer;
    return true;
}

bool DataSet::reloadRow(int storage)
{
    Row &r = m_rows[storage];
    QSqlQuery q(database());
    q.setForwardOnly(true);
    // Fields are matched by name, and fields the table lacks keep their buffer values.
    if (!Sql::exec(q, QStringLiteral("select * from %1 where %2 = :k").arg(m_updateTable, m_keyField),
                   {{QStringLiteral("k"), r.key}})
        || !q.next())
        return false;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < fieldCount(); ++i) {
        const int j = rec.indexOf(fieldName(i));
        if (j >= 0)
            r.values[i] = normalized(q.value(j));
    }
    return true;
}

bool DataSet::writeInsert(Row &, const QVector<QVariant> &values, QString *error, qint64 *newKey) const
{
    const QStringList cols = tableColumns();
    QVariantMap map;
    for (int i = 0; i < fieldCount(); ++i) {
        const QString name = fieldName(i);
        // The key column, fields the table lacks and null values are left out, so database
        // defaults apply to them.
        if (name.compare(m_keyField, Qt::CaseInsensitive) == 0 || !cols.contains(name.toLower()))
            continue;
        const QVariant v = values.value(i);
        if (v.isNull() || !v.isValid())
            continue;
        map.insert(name, v);
    }
    // A negative key means the insert failed.
    const qint64 key = Sql::insertRow(database(), m_updateTable, map, m_keyField, error);
    if (key < 0)
        return false;
    *newKey = key;
    return true;
}

bool DataSet::writeUpdate(const Row &row, const QVector<QVariant> &values, const QVector<QVariant> &original,
                          QString *error) const
{
    const QStringList cols = tableColumns();
    QStringList sets;
    QVariantMap params;
    for (int i = 0; i < fieldCount(); ++i) {
        const QString name = fieldName(i);
        if (name.compare(m_keyField, Qt::CaseInsensitive) == 0 || !cols.contains(name.toLower()))
            continue;
        // Unchanged columns are skipped. Example: a change in column 3 alone gives "update T set
        // NAME = :v3 where K = …".
        if (sameValue(values.value(i), original.value(i)))
            continue;
        const QString p = QStringLiteral("v%1").arg(i);
        sets.append(name + QStringLiteral(" = :") + p);
        params.insert(p, values.value(i));
    }
    // Nothing changed, so no statement runs.
    if (sets.isEmpty())
        return true;
    if (row.key == 0) {
        *error = QStringLiteral("记录没有主键，不能更新");
        return false;
    }
    params.insert(QStringLiteral("kelmorkey"), row.key);
    return Sql::execOn(
        database(),
        QStringLiteral("update %1 set %2 where %3 = :kelmorkey").arg(m_updateTable, sets.join(QLatin1Char(',')), m_keyField),
        params, error);
}

bool DataSet::writeDelete(qint64 key, QString *error) const
{
    if (m_updateTable.isEmpty()) {
        *error = QStringLiteral("没有可以更新的数据表");
        return false;
    }
    return Sql::execOn(database(), QStringLiteral("delete from %1 where %2 = :k").arg(m_updateTable, m_keyField),
                       {{QStringLiteral("k"), key}}, error);
}

void DataSet::cancel()
{
    if (m_editStorage < 0)
        return;
    const int s = m_editStorage;
    const Row &r = m_rows.at(s);
    // an appended row that was never posted goes away
    const bool neverPosted = m_editState == State::Insert && r.status == Inserted
                             && std::all_of(r.values.cbegin(), r.values.cend(), [](const QVariant &v) { return v.isNull(); });
    // An appended row whose stored values are still all nulls is removed. In direct mode, an
    // appended row holds nulls until it is posted.
    finishEdit();
    if (neverPosted) {
        m_rows[s].status = Deleted;
        m_rows[s].key = 0;
        removeFromView(s);
        return;
    }
    // Otherwise the row is repainted to show its stored values again.
    const int row = m_viewPos.value(s, -1);
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
}

// Removes the row from the view only; the caller marks the storage row.
void DataSet::removeFromView(int storage)
{
    const int row = m_viewPos.value(storage, -1);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_view.removeAt(row);
    rebuildViewPos();
    endRemoveRows();
    // The current index stays, so the next row moves into it. After the last row the previous one
    // becomes current, and an empty view gives -1.
    int next = m_current;
    if (next >= recordCount())
        next = recordCount() - 1;
    m_current = -2; // force the signal
    setCurrentInternal(next, true);
}

bool DataSet::deleteRow(int row)
{
    // Waits for every key before deleting.
    fetchAll();
    const int s = storageOf(row);
    if (s < 0)
        return false;
    if (s == m_editStorage) {
        const bool inserted = m_rows.at(s).status == Inserted;
        finishEdit();
        // An inserted row still being edited has never reached the table, so it is only dropped
        // here.
        if (inserted) {
            m_rows[s].status = Deleted;
            m_rows[s].key = 0;
            removeFromView(s);
            emit dataEdited();
            return true;
        }
    } else if (m_editStorage >= 0 && !post()) {
        return false;
    }
    Row &r = m_rows[s];
    // In direct mode the table row is deleted now; a row without a key skips the statement. Its
    // key is then cleared, so it counts as done.
    if (!m_cached) {
        QString error;
        if (r.key != 0 && !writeDelete(r.key, &error)) {
            m_lastError = error;
            return false;
        }
        r.key = 0;
    } else if (r.status == Inserted) {
        // In cached mode an inserted row loses its key, so applyUpdates does not delete it.
        r.key = 0;
    } else if (r.status == Modified) {
        // A modified row gets its original values back, for cancelUpdates to restore them.
        r.values = r.original;
    }
    r.status = Deleted;
    m_columnCache.clear();
    removeFromView(s);
    emit dataEdited();
    return true;
}

bool DataSet::applyUpdates(QString *error)
{
    // Any pending edit is posted first.
    if (m_editStorage >= 0 && !post()) {
        if (error)
            *error = m_lastError;
        return false;
    }
    m_appliedKeys.clear();
    QString err;
    // Rows are written in storage order and writing stops at the first failure. Statuses are not
    // changed here; commitUpdates does that.
    for (int s = 0; s < m_rows.size(); ++s) {
        Row &r = m_rows[s];
        bool ok = true;
        switch (r.status) {
        case Deleted:
            if (r.key != 0)
                ok = writeDelete(r.key, &err);
            break;
        case Modified:
            ok = writeUpdate(r, r.values, r.original, &err);
            break;
        // New keys are held by storage index until commitUpdates.
        case Inserted: {
            qint64 key = 0;
            ok = writeInsert(r, r.values, &err, &key);
            if (ok)
                m_appliedKeys.insert(s, key);
            break;
        }
        case Unchanged:
            break;
        }
        // On failure the collected keys are discarded. Rows already written are not undone here.
        if (!ok) {
            m_appliedKeys.clear();
            m_lastError = err;
            if (error)
                *error = err;
            return false;
        }
    }
    return true;
}

void DataSet::commitUpdates()
{
    const int kc = keyColumn();
    for (int s = 0; s < m_rows.size(); ++s) {
        Row &r = m_rows[s];
        switch (r.status) {
        // A deleted row loses its key, so hasPendingUpdates and later applies pass over it.
        case Deleted:
            r.key = 0;
            break;
        case Modified:
            r.status = Unchanged;
            r.original.clear();
            break;
        // An inserted row takes the key its insert produced, in both the row and its key column.
        case Inserted:
            r.status = Unchanged;
            r.key = m_appliedKeys.value(s, 0);
            if (kc >= 0 && kc < r.values.size())
                r.values[kc] = r.key;
            break;
        case Unchanged:
            break;
        }
    }
    m_appliedKeys.clear();
    m_keyToStorage.clear();
    emit dataEdited();
}

void DataSet::cancelUpdates()
{
    finishEdit();
    beginResetModel();
    // Modified rows get their originals back, inserted rows are dropped, and deleted rows that
    // still have a key return.
    for (Row &r : m_rows) {
        switch (r.status) {
        case Modified:
            r.values = r.original;
            r.original.clear();
            r.status = Unchanged;
            break;
        case Inserted:
            r.status = Deleted;
            r.key = 0;
            break;
        // A deleted row without a key is already gone from the table or was never in it, so it
        // stays deleted.
        case Deleted:
            if (r.key != 0)
                r.status = Unchanged;
            break;
        case Unchanged:
            break;
        }
    }
    m_appliedKeys.clear();
    m_columnCache.clear();
    buildView();
    endResetModel();
    // The current row is kept within the new bounds, or becomes -1 when nothing is left.
    const int old = m_current;
    setCurrentInternal(m_view.isEmpty() ? -1 : qBound(0, old, recordCount() - 1), true);
}

// An open edit, a changed or inserted row, or a deleted row that still has a key all count as
// pending.
bool DataSet::hasPendingUpdates() const
{
    if (m_editStorage >= 0)
        return true;
    for (const Row &r : m_rows) {
        if (r.status == Modified || r.status == Inserted || (r.status == Deleted && r.key != 0))
            return true;
    }
    return false;
}

// -------------------------------------------------------------------- model

int DataSet::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : recordCount(); }

// A flat table: only the invalid root index has rows and columns.
int DataSet::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : fieldCount(); }

QVariant DataSet::data(const QModelIndex &idx, int role) const
{
    if (!idx.isValid())
        return QVariant();
    switch (role) {
    // DisplayRole gives display text, after any hook; EditRole gives the stored value.
    case Qt::DisplayRole:
        return displayText(idx.row(), idx.column());
    case Qt::EditRole:
        return value(idx.row(), idx.column());
    default:
        return QVariant();
    }
}

bool DataSet::setData(const QModelIndex &idx, const QVariant &value, int role)
{
    // Only EditRole is written, and nothing is written when the data set is read-only.
    if (!idx.isValid() || m_readOnly || role != Qt::EditRole)
        return false;
    return setValue(idx.row(), idx.column(), value);
}

QVariant DataSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return fieldName(section);
    // Vertical headers number rows from 1.
    return section + 1;
}

Qt::ItemFlags DataSet::flags(const QModelIndex &idx) const
{
    if (!idx.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Cells are editable unless the data set is read-only.
    if (!m_readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}
