/*
 * Wraps a DataSet switched to cached updates, so added and changed rows stay local. beginInsert
 * and beginEdit set the editing flag, and cancel drops every pending change. save() posts the
 * current row, runs the optional check and applies everything inside one Transaction. Only a
 * successful apply clears the flag.
 */
#include "CachedEditSession.h"

#include "Database.h"
#include "DataSet.h"

CachedEditSession::CachedEditSession(DataSet *rows, const QString &table, const QString &keyField) : m_rows(rows)
{
    m_rows->setUpdateTable(table, keyField);
    m_rows->setCachedUpdates(true);
}

bool CachedEditSession::beginInsert(const RowInit &init)
{
    if (!m_rows->isOpen() || !m_rows->append())
        return false;
    m_editing = true;
    if (init)
        init(*m_rows);
    return true;
}

Outcome CachedEditSession::beginEdit(const QString &nothingToEdit)
{
    if (m_rows->isEmpty())
        return Outcome::invalid(nothingToEdit, {}, MessError);
    m_editing = true;
    return Outcome::done();
}

void CachedEditSession::cancel()
{
    m_rows->cancelUpdates();
    m_editing = false;
}

Outcome CachedEditSession::save(const RowCheck &check)
{
    // A row still open for editing must be posted first, so the check and the apply both see its
    // values.
    if (m_rows->isEditing() && !m_rows->post())
        return Outcome::saveFailed(m_rows->lastError());
    if (check) {
        int row = -1;
        const QString problem = check(*m_rows, &row);
        if (!problem.isEmpty()) {
            Outcome refused = Outcome::invalid(problem, {}, MessWarning);
            refused.row = row;
            return refused;
        }
    }
    QString error;
    if (!apply(&error))
        return Outcome::saveFailed(error);
    m_editing = false;
    return Outcome::done();
}

bool CachedEditSession::apply(QString *error)
{
    Transaction t(m_rows->database());
    if (!t.isActive()) {
        *error = t.error();
        return false;
    }
    // The cached changes are marked committed only after both the apply and the commit succeed; on
    // any failure they stay pending.
    if (!m_rows->applyUpdates(error) || !t.commit(error))
        return false;
    m_rows->commitUpdates();
    return true;
}
