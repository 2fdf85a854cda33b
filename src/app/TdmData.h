#pragma once

#include "AppMessages.h"
#include "platform/Database.h"
#include "platform/DataSet.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

class QComboBox;
class QWidget;
class DataGrid;
class DatePicker;
class TfrmSplash;

// What the value dialog asks for: a salesperson from the scope's list, or an
// industry category typed or picked from the category tree.
enum class AskValueMode { Salesperson, Industry };

// The data module: the one connection ADOcnn and the services every window
// uses instead of talking to the connection directly. A service shows no
// message: it hands its caller a neutral result with the outcome, which the
// calling window reports.
class TdmData : public QObject
{
    Q_OBJECT
public:
    explicit TdmData(QObject *parent = nullptr);
    ~TdmData() override;

    // The connection procedure of start-up: reads [DBconn] of the shared
    // Config.ini and connects. Sets IsConnected. When it fails: a warning
    // (Config.ini unreadable, the database locked by another program) or the
    // question whether to start the setup tool (yes: start it).
    Outcome ConnectFromConfig(TfrmSplash *splash = nullptr);
    // Adds to a database made by an older version what this one needs (the
    // search index, the sort indexes, one goods item to a code); on failure
    // the program goes on without it. What the operator has to hear of waits
    // for UpgradeNotice().
    void UpgradeDatabase(TfrmSplash *splash = nullptr);
    // Once the splash is gone: what the operator is to hear of that the
    // upgrade could not do alone (goods codes left duplicated), once per
    // workstation for the same codes; nothing to tell otherwise.
    Outcome UpgradeNotice();
    // Uses a connection already opened under Database's default name.
    void UseOpenConnection();

    static QString connectionName() { return QStringLiteral("ADOcnn"); }
    QSqlDatabase ADOcnn() const;
    const SqlDialect &dialect() const;

    bool IsConnected = false;
    DataSet *QryPub = nullptr;
    DataSet *QryTemp = nullptr;

    // --- services
    // They report nothing themselves: a failure comes back as an outcome
    // (with the neutral value) for the calling window to report.
    Outcome DeleteById(const QString &table, qint64 id);
    Outcome ExecSql(const QString &sql, const QVariantMap &params = {});
    Fetched<QString> QueryString(const QString &sql, const QVariantMap &params = {});
    Fetched<double> QueryFloat(const QString &sql, const QVariantMap &params = {});
    Fetched<int> QueryInt(const QString &sql, const QVariantMap &params = {});
    // A query that fails to open stays closed.
    Outcome OpenQuery(const QString &sql, DataSet *query, const QVariantMap &params = {});
    // The combo's items stay as they were when the statement fails.
    Outcome FillComboBox(const QString &sql, QComboBox *combo, const QVariantMap &params = {});
    void WriteLog(const QString &operType);
    // Next record numbers. Empty when none can be given (the day's or the
    // sequence's numbers are used up, the last number is not a number, or the
    // database failed); *error then says why.
    QString NextDatedCode(const QString &sql, const QString &prefix, int width, const QVariantMap &params = {},
                          QString *error = nullptr);
    QString NextCode(const QString &sql, int width, const QVariantMap &params = {}, QString *error = nullptr);
    // False, with the outcome, when the database cannot say.
    Fetched<bool> HasPermission(const QString &code);
    static QString MakeNumberFormat(int decimals, int kind);
    static QString DateRangeCaption(const DatePicker *from, const DatePicker *to);

    // The code list statement most drop-downs are filled from.
    static QString codeListSql()
    {
        return QStringLiteral("select distinct F_name from t_code where (F_name <> '') and F_type = :type");
    }
    Outcome FillCodeList(const QString &type, QComboBox *combo)
    {
        return FillComboBox(codeListSql(), combo, {{QStringLiteral("type"), type}});
    }

    // The first column of every row, for lists.
    Fetched<QStringList> QueryList(const QString &sql, const QVariantMap &params = {});

    // --- grids: stored layouts (cfg_Grid, through GridLayoutStore), formats,
    // printing, export and the column dialogs (TdmDataGrid.cpp)
    // A layout that cannot be read leaves the grid's columns as designed; the
    // failure carries a message only the first time in a row (a window reads
    // all its grids at once).
    Outcome LoadGridLayout(DataGrid *grid, const QString &name);
    // A failing column does not stop the others; the outcome says one failed.
    Outcome SaveGridLayout(DataGrid *grid, const QString &name);
    void ApplyColumnFormats(DataGrid *grid);
    void PrepareGoodsColumns(DataGrid *grid);
    void PrintGrid(DataGrid *grid, const QString &title, int fitMode = 1, const QString &footer = QStringLiteral("date"),
                   const QString &header = {});
    // Writes the grid into a workbook in the documents folder and opens it.
    // The workbook's path, empty when none was written (failed, or stopped by
    // the operator: then nothing to tell); a notice names the file when no
    // program opens it.
    Fetched<QString> ExportGridToExcel(DataGrid *grid, const QString &title);
    void ChooseGridColumns(DataGrid *grid);
    // The sort text chosen ("f_name ASC,f_code DESC,"), empty when cancelled.
    QString ShowSortDialog(DataGrid *grid);
    // Picks a category path from the industry tree; empty when cancelled.
    using TreePicker = std::function<QString(QWidget *parent)>;
    // True on 确定 with the value entered; on 取消 the value stays as it was.
    bool AskValue(const QString &caption, AskValueMode mode, QString &value, const TreePicker &picker = {});
    bool AskColumnValue(QString &value);

private:
    void upgradeGoodsCodes(const QSqlDatabase &db);
    Fetched<QVariant> querySingle(const QString &sql, const QVariantMap &params);

    // A window reads the layouts of all its grids at once: when they fail
    // (no cfg_Grid), the operator hears of it once, until a read works again.
    bool m_layoutReadFailed = false;
    // goods codes left duplicated at the last upgrade, and what to say of them
    QString m_duplicateGoodsCodes;
    QString m_upgradeNotice;
};

// The data module of the process.
extern TdmData *dmData;
