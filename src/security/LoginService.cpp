/*
 * Reads what a login needs: an operator's name, and whether a typed password matches the stored
 * one once it has passed through GetPass and both are trimmed. It also builds the application
 * state from the database and the local config. LoadLoginState builds that state into a local copy
 * and replaces the shared state only when every read and all three decimal settings succeed. It
 * then saves the operator code, writes the log, applies permissions and fills the main window's
 * status labels. A permissions failure does not undo the login; it comes back with the
 * DoneRefreshFailed status.
 */
#include "LoginService.h"

#include "Permissions.h"
#include "app/TdmData.h"
#include "platform/Config.h"
#include "platform/Messages.h"
#include "platform/Outcome.h"

#include <QDateTime>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>

namespace LoginService {
namespace {
const QString kCode = QStringLiteral("code");
}

Fetched<QString> OperatorName(const QString &code)
{
    // Without dmData no query runs and a default Fetched is returned.
    if (!dmData)
        return {};
    // The code is trimmed before it binds, so " A01 " looks up "A01".
    return dmData->QueryString(QStringLiteral("select F_Name from OperList Where F_Code = :code"), {{kCode, code.trimmed()}});
}

Fetched<bool> PasswordMatches(const QString &code, const QString &typed)
{
    if (!dmData)
        return {};
    const Fetched<QString> stored =
        dmData->QueryString(QStringLiteral("select f_PassWord from OperList Where F_Code = :code"), {{kCode, code.trimmed()}});
    // a password that could not be read matches nothing, the empty one included
    if (!stored.ok())
        return {false, stored.outcome};
    // Both sides are trimmed, so a stored value that GetPass turns into "abc " matches a typed
    // "abc".
    return {GetPass(stored.value).trimmed() == typed.trimmed(), stored.outcome};
}

bool ParseDecimals(const QString &text, int *decimals)
{
    bool ok = false;
    // After trimming, toInt accepts only a whole number: " 2 " gives 2, while "2.5" or an empty
    // text fails and leaves *decimals unchanged.
    const int v = text.trimmed().toInt(&ok);
    if (ok && decimals)
        *decimals = v;
    return ok;
}

QString BadSettingsMessage()
{
    return QStringLiteral("数据库中的数量、单价、金额小数位数设置（KeyValue 第12～14行）不是整数，登录未完成！"
                          "请系统管理员改正这些设置后再登录。");
}

Outcome BuildLoginState(const QString &code, const QString &name, AppState *state)
{
    AppState st;
    // Only the database name and preferred IME carry over from the current state; every other
    // field starts from its default.
    st.DbName = appState().DbName;
    st.PreferredIme = appState().PreferredIme;
    st.OperCode = code.trimmed();
    st.OperName = name;
    QSqlDatabase db = dmData->ADOcnn();

    QSqlQuery q(db);
    // Each failed read logs the query's error and returns it under the open-failed message;
    // because st is local, nothing is stored.
    const auto readFailed = [&q] {
        qWarning("login state not read: %s", qPrintable(Sql::errorText(q.lastError())));
        return Outcome::failed(Msg::OpenFailed(), Sql::errorText(q.lastError()));
    };
    if (!Sql::exec(q, QStringLiteral("select f_code from SysInfo")))
        return readFailed();
    // Without a SysInfo row the company name stays empty.
    if (q.next())
        st.CompanyName = q.value(0).toString();

    if (!Sql::exec(q,
                   QStringLiteral("select o.F_code,o.F_name,o.F_partCode,p.F_EmpFlag,p.F_EmpName from (OperList o Left join "
                                  "PartList p on o.F_PartCode = p.F_code) where o.F_code = :code order by o.F_ID"),
                   {{kCode, st.OperCode}}))
        return readFailed();
    if (q.next()) {
        st.RoleCode = q.value(2).toString();
        // A null F_EmpFlag, for example for an operator with no matching PartList row under the
        // left join, counts as 0.
        st.EmpScopeFlag = q.value(3).isNull() ? 0 : q.value(3).toInt();
        st.EmpScopeNames = q.value(4).toString();
    }

    if (!Sql::exec(q, QStringLiteral("select F_Value from KeyValue order by F_ID")))
        return readFailed();
    // rows past the fifteenth have no slot
    for (int r = 0; q.next() && r < st.CustomSettings.size(); ++r)
        st.CustomSettings[r] = q.value(0).toString();

    int qty = 0, price = 0, money = 0;
    // Any of the three decimal settings that is not a whole number stops the login before anything
    // is stored.
    if (!ParseDecimals(st.custom(12), &qty) || !ParseDecimals(st.custom(13), &price) || !ParseDecimals(st.custom(14), &money))
        return Outcome::invalid(BadSettingsMessage(), {}, MessError);
    st.QtyFormat = TdmData::MakeNumberFormat(qty, 1);
    st.UnitPriceFormat = TdmData::MakeNumberFormat(price, 2);
    st.MoneyFormat = TdmData::MakeNumberFormat(money, 3);

    Config &cfg = Config::shared();
    st.AutoCustomerCode = cfg.readBool(QStringLiteral("sys"), QStringLiteral("bZDcode"), false);
    st.PrintRowsPerPage = cfg.readInteger(QStringLiteral("sys"), QStringLiteral("iPrintNum"), 10);
    st.AutoBackupRule = cfg.readInteger(QStringLiteral("config"), QStringLiteral("ibak"), 0);
    st.RemindAtStart = cfg.readBool(QStringLiteral("set"), QStringLiteral("awokeflag"), false);
    *state = st;
    return Outcome::done();
}

Outcome LoadLoginState(const QString &code, const QString &name, QWidget *mainWindow)
{
    if (!dmData)
        return Outcome::failed(Msg::OpenFailed());
    AppState st;
    const Outcome built = BuildLoginState(code, name, &st);
    if (!built)
        return built;
    Config::shared().writeString(QStringLiteral("Config"), QStringLiteral("CurOperCode"), st.OperCode);
    replaceAppState(st);
    dmData->WriteLog(QStringLiteral("登录成功！"));
    // Permissions are applied after the shared state is replaced; their outcome is held until the
    // status labels are filled.
    Outcome limits = Permissions::SetLimits(mainWindow, st.OperCode);
    if (mainWindow) {
        // Labels missing from the main window are skipped.
        if (auto *p1 = mainWindow->findChild<QLabel *>(QStringLiteral("StatusPanel1")))
            p1->setText(QLatin1Char(' ') + name);
        if (auto *p3 = mainWindow->findChild<QLabel *>(QStringLiteral("StatusPanel3")))
            p3->setText(QLatin1Char(' ') + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    }
    if (limits)
        return Outcome::done();
    // the login stands; what the database could not grant stays hidden
    limits.status = Outcome::DoneRefreshFailed;
    return limits;
}
} // namespace LoginService
