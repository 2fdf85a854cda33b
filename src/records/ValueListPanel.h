#pragma once

#include "RecordListQuery.h"

#include <QVector>
#include <QWidget>

class QComboBox;
class QPushButton;
class QTableWidget;

// The value list beside a list of records: the values of one kind (customer
// types, sources, salespeople ...) under "全部", a drop-down of the kinds and
// "刷新列表". A click on a value narrows the list to it.
class ValueListPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ValueListPanel(QVector<ValueListKind> kinds, QWidget *parent = nullptr);

    int kindCount() const { return int(m_kinds.size()); }
    // The kind shown, 1-based.
    int listType() const { return m_listType; }
    // False while "全部" is chosen.
    bool valueChosen() const;
    QString value() const;
    // Fills the list with the values of kind 1.. with "全部" chosen; no
    // valueClicked for it.
    void fill(int listType);
    // Shows the first kind in the drop-down without asking for a fill.
    void resetKind();

    QTableWidget *valueList() const { return m_list; }
    QComboBox *kindBox() const { return m_kindBox; }

signals:
    // The operator chose another value, or clicked the chosen one again.
    void valueClicked();
    // The operator asked for the values of a kind (the drop-down or 刷新列表).
    void fillRequested(int listType);

private:
    QVector<ValueListKind> m_kinds;
    int m_listType = 1;
    bool m_filling = false;
    QTableWidget *m_list;
    QComboBox *m_kindBox;
    QPushButton *m_refill;
};
