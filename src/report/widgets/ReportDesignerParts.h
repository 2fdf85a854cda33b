#pragma once

#include "report/ReportData.h"

#include <QDialog>
#include <QTreeWidget>

class QLabel;
class QPlainTextEdit;

namespace Rpt::Design {

// The bound data sources with their fields, the variables and the functions
// a text may use. Fields and variables drag onto a band as new texts.
class FieldTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit FieldTree(const Sources &sources, QWidget *parent = nullptr);
    // What the item puts into a text, such as [frxDM."F_name"]; empty for
    // the rows that only group others.
    static QString snippet(const QTreeWidgetItem *item);
    // How far from the snippet's end the cursor goes (inside a call's brackets).
    static int cursorBack(const QTreeWidgetItem *item);

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
};

// Whether POS lies inside an open [hole] of TEXT.
bool insideHole(const QString &text, int pos);

// An object's text with its [holes]: fields and functions inserted at the
// cursor; a text whose holes cannot be read is not accepted, the error
// shown at its place.
class TextEditor : public QDialog
{
    Q_OBJECT
public:
    TextEditor(const QString &text, const Sources &sources, QWidget *parent = nullptr);
    QString text() const;
    void insert(const QString &snippet, int cursorBack = 0);
    void accept() override;

private:
    // Shows the first error; true when there is none.
    bool check(bool moveCursor);

    FieldTree *m_tree = nullptr;
    QPlainTextEdit *m_edit = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace Rpt::Design
