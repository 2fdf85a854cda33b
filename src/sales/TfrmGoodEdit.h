#pragma once

#include "GoodsMaster.h"
#include "records/RecordEditWindow.h"

class DataSet;

namespace Ui {
class TfrmGoodEdit;
}

// The goods edit window: adds (mode 0), changes (1) or copies (2) one goods
// item. Over the goods master's list it starts from, moves over and shows
// the list's rows; without a list (from the goods picker) it adds goods on
// its own. What it decides is GoodsEditor's.
class TfrmGoodEdit : public RecordEditWindow
{
    Q_OBJECT
public:
    // `list`: the goods master's list, or null.
    explicit TfrmGoodEdit(DataSet *list, QWidget *parent = nullptr);
    ~TfrmGoodEdit() override;

    GoodsEditor &editor() override { return m_editor; }
    // The category a new goods item starts with when there is no list.
    void setStartCategory(const QString &category) { m_startCategory = category; }

protected:
    void prepare(EditMode mode) override;
    void nextRecord() override;
    void showFields(const QVariantMap &values) override;
    QVariantMap currentFields() override { return m_editor.currentFields(); }
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showNew(const QString &category);
    QString listCategory() const;

    Ui::TfrmGoodEdit *ui;
    GoodsEditor m_editor;
    QString m_startCategory;
    bool m_showing = false;
};
