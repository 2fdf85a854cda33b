/*
 * Keeps the table of code-list pages and edits one t_code list at a time. open queries the rows of
 * one F_type into the window's data set. Inserts, edits and cancels go through a cached edit
 * session over t_code, which holds the changes until save. save hands the cached rows to checkRows
 * before the session writes them. A delete is instead applied at once and undone in the data set
 * if the write fails.
 */
#include "CodeListEditor.h"

#include "app/TdmData.h"
#include "platform/Database.h"
#include "platform/DataSet.h"

const QVector<CodeListPage> &CodeListPages()
{
    // Built once on first call; each page name is "t" plus its type, and the captions keep their
    // padding blanks because the page buttons show them as they are.
    static const QVector<CodeListPage> pages = {
        {QStringLiteral("tclttype"), QStringLiteral(" 客户类型 "), QStringLiteral("clttype")},
        {QStringLiteral("tlaiyuan"), QStringLiteral(" 客户来源 "), QStringLiteral("laiyuan")},
        {QStringLiteral("tcountry"), QStringLiteral(" 国    家 "), QStringLiteral("country")},
        {QStringLiteral("tprovince"), QStringLiteral(" 省    份 "), QStringLiteral("province")},
        {QStringLiteral("tempname"), QStringLiteral(" 业 务 员 "), QStringLiteral("empname")},
        {QStringLiteral("tcaption"), QStringLiteral(" 联系主题 "), QStringLiteral("caption")},
        {QStringLiteral("tmode"), QStringLiteral(" 洽谈方式 "), QStringLiteral("mode")},
        {QStringLiteral("tdept"), QStringLiteral(" 部    门 "), QStringLiteral("dept")},
        {QStringLiteral("tduty"), QStringLiteral(" 职    务 "), QStringLiteral("duty")},
        {QStringLiteral("txueli"), QStringLiteral(" 学    历 "), QStringLiteral("xueli")},
        {QStringLiteral("txuqiu"), QStringLiteral(" 客户需求 "), QStringLiteral("xuqiu")},
        {QStringLiteral("ttxcaption"), QStringLiteral(" 提醒主题 "), QStringLiteral("txcaption")},
        {QStringLiteral("tawoketime"), QStringLiteral(" 提醒时间 "), QStringLiteral("awoketime")},
        {QStringLiteral("thtstatus"), QStringLiteral(" 合同状态 "), QStringLiteral("htstatus")},
        {QStringLiteral("tgdtype"), QStringLiteral(" 货品类型 "), QStringLiteral("gdtype")},
        {QStringLiteral("tunit"), QStringLiteral(" 货品单位 "), QStringLiteral("unit")},
        {QStringLiteral("tldtype"), QStringLiteral(" 来电方式 "), QStringLiteral("ldtype")},
        {QStringLiteral("tcltype"), QStringLiteral(" 处理方式 "), QStringLiteral("cltype")},
    };
    return pages;
}

CodeListEditor::CodeListEditor(DataSet *table) : m_table(table), m_session(table, QStringLiteral("t_code")) {}

Outcome CodeListEditor::open(const QString &type)
{
    // m_type is set before anything can fail, so refresh reopens the list last asked for even when
    // this open fails; cancel drops any changes still cached for the previous list.
    m_type = type;
    m_session.cancel();
    if (!dmData)
        return Outcome::failed({});
    // The type is bound to :type in listSql, so the data set holds only that list's rows.
    return dmData->OpenQuery(listSql(), m_table, {{QStringLiteral("type"), type}});
}

Outcome CodeListEditor::refresh()
{
    // Closed first, so that open runs the query again rather than keeping the rows it has.
    m_table->close();
    return open(m_type);
}

bool CodeListEditor::beginInsert() { return m_session.beginInsert(); }

Outcome CodeListEditor::beginEdit() { return m_session.beginEdit(QStringLiteral("此表为空，没有记录需要修改！")); }

void CodeListEditor::cancel() { m_session.cancel(); }

QString CodeListEditor::checkRows(DataSet &rows, int *refused) const
{
    const QString name = QStringLiteral("F_name");
    const QString type = QStringLiteral("F_type");
    // From the end, so that dropping a row leaves the rows still to be seen in place.
    for (int row = rows.recordCount() - 1; row >= 0; --row) {
        const QString value = rows.value(row, name).toString();
        const QString trimmed = value.trimmed();
        // A row with no key has not been written yet, so a blank one can simply be dropped; a
        // stored row left blank is refused instead.
        const bool stored = rows.keyOf(row) != 0;
        if (trimmed.isEmpty()) {
            if (!stored) {
                // a new line left empty: a blank value would never be offered
                rows.deleteRow(row);
                continue;
            }
            *refused = row;
            return QStringLiteral("选项值不能为空！如果不再需要这一项，请取消修改后用“删除”删去。");
        }
        // Measured after trimming, so "  ab  " counts as 2 characters against the 255 limit.
        if (trimmed.size() > kMaxValueLength) {
            *refused = row;
            return QStringLiteral("选项值不能超过 %1 个字符！").arg(kMaxValueLength);
        }
        // Example: rows "A", "" (new) and " B ": walking down from the end, " B " is stored as
        // "B", the new blank row is deleted, and "A" is kept as it is.
        if (trimmed != value)
            rows.setValue(row, rows.fieldIndex(name), trimmed);
        // Compared without case, so a row whose F_type differs only in case is left alone; any
        // other row, such as a new one, is given the open list's type.
        if (rows.value(row, type).toString().compare(m_type, Qt::CaseInsensitive) != 0)
            rows.setValue(row, rows.fieldIndex(type), m_type);
        rows.post();
    }
    return QString();
}

Outcome CodeListEditor::save()
{
    // A non-empty string from checkRows is the refusal and *row the row it names; the session
    // decides from that whether anything is written.
    return m_session.save([this](DataSet &rows, int *row) { return checkRows(rows, row); });
}

QString CodeListEditor::deleteQuestion(const QString &pageCaption) const
{
    // The page caption in quotes, followed at once by the current row's value, so the operator
    // sees which list and which value will go.
    return QStringLiteral("真的要删除 \"") + pageCaption + QStringLiteral("\"") + m_table->text(QStringLiteral("F_name"))
           + QStringLiteral("吗？");
}

Outcome CodeListEditor::deleteCurrent()
{
    const auto failed = [](const QString &error) {
        qWarning("code list delete failed: %s", qPrintable(error));
        return Outcome::failed(Msg::DeleteFailedFor(error), error);
    };
    // No current row (-1) or a row the data set will not delete fails with the data set's own last
    // error.
    const int row = m_table->currentRow();
    if (row < 0 || !m_table->deleteRow(row))
        return failed(m_table->lastError());
    QString error;
    // The deletion is written at once instead of waiting for a save.
    if (m_session.apply(&error))
        return Outcome::done();
    // the row comes back
    m_table->cancelUpdates();
    // The current row is clamped to the last row, so it stays valid if the list holds fewer rows
    // than the deleted row's index.
    m_table->setCurrentRow(qMin(row, m_table->recordCount() - 1));
    return failed(error);
}
