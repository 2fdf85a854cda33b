#pragma once

#include "GridWindow.h"
#include "RecordFilter.h"

#include <QVariantMap>

#include <optional>

class QLineEdit;
class QPushButton;
class QToolButton;
class ValueListPanel;

// What the filter boxes of the customer picker hold.
struct CustomerPickFilter
{
    QString code;
    QString name;
    QString address;
    int valueKind = 0; // 0-based: 客户类型, 客户来源, 国家, 省份, 客户需求, 业务员
    bool valueChosen = false;
    QString value;

    // Every customer the operator may see (the salesperson scope) matching
    // all the filled-in boxes, by code.
    BoundStatement statement() const;
};

// The customer picker: finds one of the customers the operator may see by
// code, name, address and the value list, and gives it back to the window
// that asked; each caller takes from it what it needs.
class TDLGcltRecXZ : public GridWindow
{
    Q_OBJECT
public:
    explicit TDLGcltRecXZ(QWidget *parent = nullptr);
    ~TDLGcltRecXZ() override;

    // Shows the picker; the chosen customer's row of t_client (see field()),
    // or nothing when cancelled or when nothing was listed.
    std::optional<QVariantMap> PickCustomer();
    // A field of a picked row, its name matched without regard to case.
    static QVariant field(const QVariantMap &row, const QString &name);

    CustomerPickFilter filter() const;

public slots:
    void RefreshList();
    void FillListPanel(int listType);

protected:
    void FormShow() override;

private:
    QLineEdit *m_code;
    QLineEdit *m_name;
    QLineEdit *m_address;
    QPushButton *m_find;
    QToolButton *m_togglePanel;
    ValueListPanel *m_panel;
    QPushButton *m_ok;
    QPushButton *m_close;
};
