#pragma once

#include "records/GridWindow.h"
#include "records/RecordFilter.h"

class QComboBox;
class QLineEdit;

// The goods master: the goods filtered by a search text and a category,
// added, changed, copied and deleted in the goods edit window, printed on
// "frGoodSet.fr3" and exported.
class TfrmGoodGL : public GridWindow
{
    Q_OBJECT
public:
    explicit TfrmGoodGL(QWidget *parent = nullptr);
    ~TfrmGoodGL() override;

    // The statement the list was opened with last.
    BoundStatement lastStatement() const { return m_last; }

public slots:
    void RefreshList();
    void sbAddClick();
    void sbEditClick();
    void sbDelClick();
    void sbCopyClick();
    void sbCloseClick();
    void reject() override;

protected:
    void FormShow() override;
    void runTool(int command) override;

private:
    void openEditWindow(int mode);

    QLineEdit *m_search = nullptr;
    QComboBox *m_category = nullptr;
    BoundStatement m_last;
};
