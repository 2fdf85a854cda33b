#pragma once

#include "SalesBill.h"

#include <QDialog>
#include <QString>

class CommandBar;
class DataSet;
class DatePicker;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class SalesBillForm;
struct ReportJob;

// 客户货品销售管理: the sales bills of one day, one shown at a time, entered,
// changed, deleted and printed. QryMain holds the day's bills (with their
// customer's code and name), QryDetail the shown bill's lines, edited in a
// cache and written with the header in one transaction.
class TFrmOutXiaoshouDeptGl : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmOutXiaoshouDeptGl(QWidget *parent = nullptr);
    ~TFrmOutXiaoshouDeptGl() override;

    // Before the window shows: the bill to show first, and the day.
    void setInitialCode(const QString &code) { m_initialCode = code; }
    void setListDate(const QDate &day);

    DataSet *QryMain() const { return m_main; }
    DataSet *QryDetail() const { return m_detail; }
    SalesBillForm *form() const { return m_form; }
    bool isEditing() const { return m_editing; }
    // The print of a template ("" the bill, "1" A4, "2" without prices): the
    // shown bill as "frxDM", its lines as "frxDD".
    ReportJob billJob(const QString &suffix) const;

    void tbNewClick();
    void tbEditClick();
    void tbDelClick();
    void tbSaveClick();
    void tbCancelClick();
    void tbFirstClick();
    void tbPriorClick();
    void tbNextClick();
    void tbLastClick();
    void PrintBill(const QString &suffix);
    void DesignBill(const QString &suffix);
    void actAddExecute();
    void actDelExecute();
    void Button1Click(); // 增行: goods from the picker

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void LoadDay();
    void LoadBill(bool fromRow);
    void loadLines(const QString &code);
    void setEditMode(bool editing);
    void enableNavigation();
    void cbeCLTcodeButtonClick();
    void runTool(int command);

    DataSet *m_main;
    DataSet *m_detail;
    DataSet *m_printed; // the shown bill alone, for the print
    SalesBillForm *m_form;
    SalesBillEditor m_editor;
    DatePicker *m_date;
    CommandBar *m_toolBar;
    QPushButton *m_button1;
    QPushButton *m_button2;
    QAction *m_actAdd;
    QAction *m_actDel;
    QMenu *m_popup;
    QString m_initialCode;
    QString m_code; // the shown bill's number
    bool m_editing = false;
    bool m_editFlag = false; // an existing bill is being changed
    bool m_shown = false;
};
