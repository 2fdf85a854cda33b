#pragma once

#include <QVariantMap>
#include <QWidget>

class DataGrid;
class DataSet;
class DatePicker;
class GoodsLineGrid;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The header controls and the lines grid of a sales bill, shared by the bill
// window and the sales edit window of the customer's tab. The bill window
// shows the customer box (code with its picker button, name); the tab's window
// has its customer fixed and leaves it out.
class SalesBillForm : public QWidget
{
    Q_OBJECT
public:
    SalesBillForm(DataSet *lines, bool customerBox, int pickerMode, QWidget *parent = nullptr);

    // The header as the editor reads it (see SalesBillEditor), and back.
    QVariantMap fields() const;
    void showFields(const QVariantMap &fields);
    // A new bill: every box empty, shipping today, receipt not set, the operator.
    void clear(const QString &code);
    // The customer chosen in the picker: a row of t_client.
    void setCustomer(int cltID, const QString &code, const QString &name);
    int customerId() const { return m_cltID; }
    void focusField(const QString &column);
    // The shippers the operator may choose.
    void fillShippers();
    // Formats of quantity, price and amount, from the login.
    void applyFormats();

    DataGrid *grid() const { return m_grid; }
    GoodsLineGrid *lineGrid() const { return m_lineGrid; }
    QWidget *header() const { return m_header; }
    QWidget *lower() const { return m_lower; }
    QLineEdit *edtCode = nullptr;
    QLineEdit *cbeCLTcode = nullptr;
    QToolButton *cbeCLTcodeButton = nullptr;
    QLineEdit *edtCLTname = nullptr;
    QLineEdit *edtOLDcode = nullptr;
    QComboBox *cbbFHemp = nullptr;
    DatePicker *dtpFHdate = nullptr;
    QLineEdit *edtSHemp = nullptr;
    DatePicker *dtpSHdate = nullptr;
    QLineEdit *edtSHphone = nullptr;
    QLineEdit *edtSHaddress = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLineEdit *cbeFHfilepath = nullptr;
    QPushButton *sbGDpath = nullptr;
    QLineEdit *edtOperName = nullptr;

signals:
    void customerButtonClicked();

private:
    DataSet *m_lines;
    DataGrid *m_grid;
    GoodsLineGrid *m_lineGrid;
    QWidget *m_header;
    QWidget *m_lower;
    int m_cltID = -1;
    qint64 m_id = 0;
};
