#pragma once

#include "CustomerRecordEditor.h"
#include "RecordEditWindow.h"

#include <QVariantMap>

class CustomerTabHost;
class DataNavigator;
class DataSet;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The edit window of a record linked to a customer (activity, quotation,
// contract, visit, complaint, customer product), made from the kind's fields.
//
// The tab variant serves the main window's detail tab: its customer is the
// current customer, summed up in the memo on the left. The list variant
// serves a record list: the customer is picked in the window and shown in
// the section "客户档案信息" above the record.
class CustomerRecordWindow : public RecordEditWindow
{
    Q_OBJECT
public:
    using Variant = CustomerRecordEditor::Variant;

    // Tab variant: the records of `host`'s current customer; `currentTab` is
    // the detail tab in front.
    CustomerRecordWindow(RecordKind kind, CustomerTabHost *host, int currentTab, QWidget *parent = nullptr);
    // List variant: the current record of `list`.
    CustomerRecordWindow(RecordKind kind, DataSet *list, QWidget *parent = nullptr);
    ~CustomerRecordWindow() override;

    CustomerRecordEditor &editor() override { return m_editor; }
    Variant variant() const { return m_editor.variant(); }
    // The chosen customer's number (list variant); -1: none.
    int CustomerId() const { return m_editor.customerNumber(); }
    // The customer into the section (list variant): a row of t_client.
    void showCustomer(const QVariantMap &customer);

    // The picker buttons.
    void cbeCLTcodeButtonClick();
    void cbeGDcodeButtonClick();

protected:
    void prepare(EditMode mode) override;
    void nextRecord() override;
    void navigated() override;
    void showFields(const QVariantMap &values) override;
    QVariantMap currentFields() override;
    void focusField(const QString &column) override;

private:
    void build();
    QWidget *buildCustomerSection();
    QWidget *makeControl(const RecordField &field, QWidget *parent);
    void newRecordDefaults();
    void loadCustomerOfRecord();
    void takeGoods(const QString &code, bool clearWhenMissing);

    CustomerRecordEditor m_editor;
    CustomerTabHost *m_host = nullptr;
    QPlainTextEdit *m_summary = nullptr; // Memo2 (tab variant)
    QList<QLineEdit *> m_customerBoxes;  // the section (list variant)
    QLineEdit *m_customerCode = nullptr; // cbeCLTcode
    QLineEdit *m_goodsCode = nullptr;    // cbeGDcode
    QLineEdit *m_filePath = nullptr;     // edtfilepath
    QCheckBox *m_continuous = nullptr;
    DataNavigator *m_navigator = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_loading = false; // a record is being shown: no rule recomputes it
};
