#pragma once

#include "SalesBill.h"
#include "records/RecordEditWindow.h"

class CustomerTabHost;
class DataNavigator;
class QAction;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class SalesBillForm;

// 销售管理 - 编辑: a sales bill of the main window's current customer, new
// (mode 0) or the sales tab's current bill (mode 1). Its lines are the
// workspace's sale lines, prepared before it shows and linked to the tab again
// when it closes; header and lines are saved as the bill window saves them.
class TfrmXiaoShouEdit : public RecordEditWindow
{
    Q_OBJECT
public:
    TfrmXiaoShouEdit(CustomerTabHost *host, int currentTab, QWidget *parent = nullptr);
    ~TfrmXiaoShouEdit() override;

    SalesBillEditor &editor() override { return m_editor; }
    SalesBillForm *form() const { return m_form; }

    void Action1Execute(); // 新增: an empty line
    void Action2Execute(); // 删除: the current line

protected:
    void prepare(EditMode mode) override;
    void finish(bool accepted) override;
    void beforeSave() override;
    void nextRecord() override;
    void navigated() override;
    void showFields(const QVariantMap &values) override;
    QVariantMap collectFields() override;
    QVariantMap currentFields() override;
    void focusField(const QString &column) override;

private:
    void clearFields();
    // The sales tab's current bill, remembered as loaded.
    void showBill();
    DataSet *bills() const;

    CustomerTabHost *m_host;
    int m_tab;
    SalesBillEditor m_editor;
    SalesBillForm *m_form;
    QPlainTextEdit *m_summary;
    QCheckBox *m_continuous;
    DataNavigator *m_navigator;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
