/*
 * The data module holds the connection named ADOcnn and the services the windows use on it. The
 * constructor makes itself the process's dmData. ConnectFromConfig reads [DBconn] from the shared
 * configuration, opens the database and then runs UpgradeDatabase. UpgradeDatabase brings the
 * search index, the sort indexes and the goods-code uniqueness up to date, keeping any operator
 * notice for UpgradeNotice to hand out once. Each service runs its SQL on ADOcnn, writes a failure
 * only to qWarning and returns it as an Outcome or a Fetched value with a neutral default.
 */
#include "TdmData.h"

#include "CodeNumbering.h"
#include "GoodsCodes.h"
#include "ListIndexes.h"
#include "SearchIndex.h"

#include "AppConst.h"
#include "AppState.h"
#include "TfrmSplash.h"
#include "platform/BusyWork.h"
#include "platform/Config.h"
#include "platform/DatePicker.h"
#include "platform/Format.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>

#include <utility>

TdmData *dmData = nullptr;

TdmData::TdmData(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dmData"));
    QryPub = new DataSet(this);
    QryPub->setObjectName(QStringLiteral("QryPub"));
    QryTemp = new DataSet(this);
    QryTemp->setObjectName(QStringLiteral("QryTemp"));
    dmData = this;
}

TdmData::~TdmData()
{
    // The pointer is cleared only when it still names this instance, so deleting an older module
    // leaves a newer one in place.
    if (dmData == this)
        dmData = nullptr;
}

QSqlDatabase TdmData::ADOcnn() const { return Database::connection(connectionName()); }
const SqlDialect &TdmData::dialect() const { return Database::dialect(connectionName()); }

void TdmData::UseOpenConnection()
{
    // With the default name set, code that takes Database::connection() without a name, such as
    // SearchIndex::narrowing, reaches this connection.
    Database::setDefaultConnectionName(connectionName());
    IsConnected = ADOcnn().isOpen();
}

Outcome TdmData::ConnectFromConfig(TfrmSplash *splash)
{
    Database::setDefaultConnectionName(connectionName());
    Config &cfg = Config::shared();
    DbSettings s;
    // the embedded database lies beside Config.ini, that is beside the program
    s.baseDir = QFileInfo(cfg.path()).absolutePath();
    // The read-failure flag is gathered after the password, database and timeout reads; any
    // failure counts as a broken configuration.
    s.password = GetPass(cfg.readString(QStringLiteral("DBconn"), QStringLiteral("password")));
    bool readFailed = cfg.lastReadFailed();
    s.database = cfg.readString(QStringLiteral("DBconn"), QStringLiteral("Database"), QStringLiteral("Brenmoor"));
    readFailed = readFailed || cfg.lastReadFailed();
    s.server = cfg.readString(QStringLiteral("DBconn"), QStringLiteral("server"), QStringLiteral("(Local)"));
    s.driver = cfg.readString(QStringLiteral("DBconn"), QStringLiteral("driver"), QStringLiteral("sqlite"));
    // Out-of-range timeouts are clamped: 0 becomes 1 and 900 becomes 600. A missing key keeps the
    // struct's own default.
    s.timeoutSeconds = qBound(1, cfg.readInteger(QStringLiteral("DBconn"), QStringLiteral("timeout"), s.timeoutSeconds), 600);
    readFailed = readFailed || cfg.lastReadFailed();
    AppState st = appState();
    // The database name goes into the app state even when the configuration turns out to be
    // broken.
    st.DbName = s.database;
    appState() = st;
    if (readFailed) {
        IsConnected = false;
        return Outcome::invalid(Msg::ConfigBroken(), {}, MessWarning);
    }
    if (splash)
        splash->repaintLabel();

    QString error;
    bool ok = false;
    // A blank database name skips the open; with ok false and no error text, the result is the
    // set-up question.
    if (!s.database.trimmed().isEmpty()) {
        if (splash) {
            splash->repaintLabel();
            splash->setLabel(QStringLiteral("正在连接数据库 ....."));
        }
        ok = Database::open(connectionName(), s, &error);
        // The upgrade runs only on an open connection and before the success label, so the splash
        // can show its steps.
        if (ok)
            UpgradeDatabase(splash);
        if (ok && splash)
            splash->setLabel(QStringLiteral("连接成功，正在登录 ..."));
    }
    IsConnected = ok;
    if (ok)
        return Outcome::done();
    if (!error.isEmpty())
        qWarning("connection failed: %s", qPrintable(error));
    if (splash)
        splash->close();
    // a database that is there but locked needs waiting, not installing
    if (Sql::isBusyError(error)) {
        Outcome busy = Outcome::failed(Msg::DatabaseBusyAtStart(), error);
        busy.kind = MessWarning;
        return busy;
    }
    Outcome failed = Outcome::question(Msg::ConnectFailed());
    failed.error = error;
    return failed;
}

void TdmData::UpgradeDatabase(TfrmSplash *splash)
{
    // A database made by an older version lacks the search index; building it
    // takes a while on a large database, once. Without it searches still find
    // the same rows, only slower, so a failure is no reason to stop.
    const QSqlDatabase db = ADOcnn();
    // The label appears only when the index needs work; ensure runs either way and does nothing
    // when all is there.
    if (splash && !SearchIndex::isCurrent(db))
        splash->setLabel(QStringLiteral("正在建立搜索索引 ....."));
    QString error;
    if (!SearchIndex::ensure(db, &error))
        qWarning("search index not built: %s", qPrintable(error));
    // and the indexes a title click of the customer list sorts by
    if (splash && !ListIndexes::missing(db).isEmpty())
        splash->setLabel(QStringLiteral("正在建立排序索引 ....."));
    // The same error string is reused; each failure is logged on its own, and neither stops the
    // next step.
    if (!ListIndexes::ensure(db, &error))
        qWarning("sort indexes not built: %s", qPrintable(error));
    bool goodsIndexed = true;
    // The label appears only when hasIndex could tell and reported the unique index absent.
    if (splash && GoodsCodes::hasIndex(db, &goodsIndexed) && !goodsIndexed)
        splash->setLabel(QStringLiteral("正在检查货品编号 ....."));
    upgradeGoodsCodes(db);
}

void TdmData::upgradeGoodsCodes(const QSqlDatabase &db)
{
    // one goods item to a code: duplicates that two workstations stored at
    // once are sorted out first, where that can be done without guessing
    m_duplicateGoodsCodes.clear();
    // Both are cleared first, so a notice from an earlier run cannot be shown for this one.
    m_upgradeNotice.clear();
    const GoodsCodes::Upgrade g = GoodsCodes::ensureIndex(db);
    for (const GoodsCodes::Renumbered &r : g.renumbered)
        qWarning("goods code %s was held by F_ID %lld and F_ID %lld: F_ID %lld keeps it, F_ID %lld now has %s",
                 qPrintable(r.from), r.keptBy, r.id, r.keptBy, r.id, qPrintable(r.to));
    if (!g.error.isEmpty())
        qWarning("unique goods code index not made: %s", qPrintable(g.error));
    // Renumbered codes and a plain index error only reach the log; only codes left duplicated lead
    // to a notice.
    if (g.unresolved.isEmpty())
        return;
    qWarning("unique goods code index not made: codes held by several goods items: %s%s%s",
             qPrintable(g.unresolved.join(QLatin1Char(','))), g.numberingError.isEmpty() ? "" : "; ",
             qPrintable(g.numberingError));
    // The codes are joined, for example "A01,B07", so UpgradeNotice can compare them with what the
    // workstation already heard of.
    m_duplicateGoodsCodes = g.unresolved.join(QLatin1Char(','));
    m_upgradeNotice = GoodsCodes::operatorMessage(g);
}

Outcome TdmData::UpgradeNotice()
{
    // The notice is taken out as it is read, so a second call after the same upgrade returns done.
    const QString notice = std::exchange(m_upgradeNotice, QString());
    if (notice.isEmpty())
        return Outcome::done();
    const QString section = QStringLiteral("Upgrade"), key = QStringLiteral("DuplicateGoodsCodes");
    // The same set of codes stored under [Upgrade] DuplicateGoodsCodes means this workstation was
    // told already. A different set is stored and told. Without a shared configuration the notice
    // is always given.
    if (Config::hasShared() && Config::shared().readString(section, key) == m_duplicateGoodsCodes)
        return Outcome::done();
    if (Config::hasShared())
        Config::shared().writeString(section, key, m_duplicateGoodsCodes);
    return Outcome::notice(notice, MessWarning);
}

// ------------------------------------------------------------------ services

Outcome TdmData::DeleteById(const QString &table, qint64 id)
{
    QString error;
    // The table name goes into the text; only the id is bound.
    if (!Sql::execOn(ADOcnn(), QStringLiteral("delete from %1 where F_ID = :id").arg(table), {{QStringLiteral("id"), id}},
                     &error)) {
        qWarning("DeleteById failed: %s", qPrintable(error));
        return Outcome::failed(Msg::DeleteFailedFor(error), error);
    }
    return Outcome::done();
}

Outcome TdmData::ExecSql(const QString &sql, const QVariantMap &params)
{
    QString error;
    if (!Sql::execOn(ADOcnn(), sql, params, &error)) {
        qWarning("ExecSql failed: %s", qPrintable(error));
        // Unlike the other services, this one builds its failure with failedOrBusy.
        return Outcome::failedOrBusy(Msg::OperationFailed(), error);
    }
    return Outcome::done();
}

Fetched<QVariant> TdmData::querySingle(const QString &sql, const QVariantMap &params)
{
    Fetched<QVariant> r;
    QSqlQuery q(ADOcnn());
    q.setForwardOnly(true);
    if (!Sql::exec(q, sql, params)) {
        const QString error = q.lastError().text();
        qWarning("query failed: %s", qPrintable(error));
        r.outcome = Outcome::failed(Msg::OperationFailed(), error);
        return r;
    }
    // No row leaves the value null; the typed wrappers turn that into an empty string or zero.
    if (q.next())
        r.value = q.value(0);
    return r;
}

Fetched<QString> TdmData::QueryString(const QString &sql, const QVariantMap &params)
{
    const Fetched<QVariant> v = querySingle(sql, params);
    // Dates and date-times are formatted through Format::plainText rather than QVariant's own
    // text.
    if (v.value.typeId() == QMetaType::QDateTime || v.value.typeId() == QMetaType::QDate)
        return {Format::plainText(v.value), v.outcome};
    return {v.value.isNull() ? QString() : v.value.toString(), v.outcome};
}

Fetched<double> TdmData::QueryFloat(const QString &sql, const QVariantMap &params)
{
    const Fetched<QVariant> v = querySingle(sql, params);
    return {v.value.isNull() ? 0.0 : v.value.toDouble(), v.outcome};
}

Fetched<int> TdmData::QueryInt(const QString &sql, const QVariantMap &params)
{
    const Fetched<QVariant> v = querySingle(sql, params);
    return {v.value.isNull() ? 0 : int(v.value.toLongLong()), v.outcome};
}

Fetched<QStringList> TdmData::QueryList(const QString &sql, const QVariantMap &params)
{
    Fetched<QStringList> r;
    QSqlQuery q(ADOcnn());
    q.setForwardOnly(true);
    if (!Sql::exec(q, sql, params)) {
        const QString error = q.lastError().text();
        qWarning("query failed: %s", qPrintable(error));
        r.outcome = Outcome::failed(Msg::OperationFailed(), error);
        return r;
    }
    while (q.next())
        r.value.append(q.value(0).isNull() ? QString() : q.value(0).toString());
    return r;
}

Outcome TdmData::OpenQuery(const QString &sql, DataSet *query, const QVariantMap &params)
{
    if (!query)
        return Outcome::failed({}); // no query: nothing to open, nothing to tell
    // The query is closed before anything else, so a failed open leaves it closed rather than
    // showing old rows.
    query->close();
    query->setSql(sql);
    query->clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query->setParam(it.key(), it.value());
    bool opened = false;
    {
        // The busy indicator ends with this block, before any failure is reported.
        BusyWork busy; // a large list takes a moment
        opened = query->open();
    }
    if (!opened) {
        qWarning("OpenQuery failed: %s", qPrintable(query->lastError()));
        return Outcome::failed(Msg::OpenFailed(), query->lastError());
    }
    return Outcome::done();
}

Outcome TdmData::FillComboBox(const QString &sql, QComboBox *combo, const QVariantMap &params)
{
    if (!combo)
        return Outcome::done();
    const Fetched<QStringList> values = QueryList(sql, params);
    // Returning before clear() keeps the old items when the statement fails.
    if (!values.ok())
        return values.outcome;
    combo->clear();
    if (combo->isEditable())
        combo->setEditText(QString());
    for (const QString &v : values.value)
        if (!v.trimmed().isEmpty())
            combo->addItem(v);
    // Blank values are skipped, and no item is preselected afterwards.
    combo->setCurrentIndex(-1);
    return Outcome::done();
}

void TdmData::WriteLog(const QString &operType)
{
    QString error;
    // The log write's result is not reported; the date and time are stored as text in yyyy-MM-dd
    // and hh:mm:ss form.
    Sql::execOn(
        ADOcnn(),
        QStringLiteral(
            "insert into LogRec(F_EmpName,F_OperType,F_OperDate,F_OperTime) values(:EmpName,:OperType,:OperDate,:OperTime)"),
        {{QStringLiteral("EmpName"), appState().OperName},
         {QStringLiteral("OperType"), operType},
         {QStringLiteral("OperDate"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))},
         {QStringLiteral("OperTime"), QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))}},
        &error);
}

QString TdmData::NextDatedCode(const QString &sql, const QString &prefix, int width, const QVariantMap &params, QString *error)
{
    return CodeNumbering::nextDated(ADOcnn(), sql, prefix, width, params, error);
}

QString TdmData::NextCode(const QString &sql, int width, const QVariantMap &params, QString *error)
{
    return CodeNumbering::next(ADOcnn(), sql, width, params, error);
}

Fetched<bool> TdmData::HasPermission(const QString &code)
{
    // Permission means a PartLimit row for the role and code. No row gives 0, so false with the
    // query's outcome.
    const Fetched<int> id =
        QueryInt(QStringLiteral("Select F_ID from PartLimit Where (F_PartCode = :role) And (F_LmtCode = :code)"),
                 {{QStringLiteral("role"), appState().RoleCode}, {QStringLiteral("code"), code}});
    return {id.value > 0, id.outcome};
}

QString TdmData::MakeNumberFormat(int decimals, int kind)
{
    switch (kind) {
    case 1:
        // Kind 1 gives optional decimals: 3 gives "0.###". A negative count gives "0.".
        return QStringLiteral("0.") + QString(qMax(0, decimals), QLatin1Char('#'));
    case 2:
    case 3: {
        // Kinds 2 and 3 give a yuan format with separators, the first two decimals fixed and the
        // rest optional: 4 gives "￥,0.00##", 1 gives "￥,0.0", 0 gives "￥,0.".
        QString f = QStringLiteral("￥,0.");
        for (int i = 0; i < decimals; ++i)
            f += i < 2 ? QLatin1Char('0') : QLatin1Char('#');
        return f;
    }
    default:
        // Any other kind gives an empty format.
        return QString();
    }
}

QString TdmData::DateRangeCaption(const DatePicker *from, const DatePicker *to)
{
    const QString fmt = QStringLiteral("yyyy年MM月dd日");
    // A missing or unchecked picker stands for an open end, shown as the fixed start or end
    // wording.
    const QString f = from && from->isChecked() ? from->date().toString(fmt) : QStringLiteral("启用系统");
    const QString t = to && to->isChecked() ? to->date().toString(fmt) : QStringLiteral("记帐最后一天");
    return QStringLiteral("统计日期：自 ") + f + QStringLiteral(" 至 ") + t;
}
