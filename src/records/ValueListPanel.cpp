/*
 * Shows a two-column table of a row number and a value, whose row 0 is always "全部", with a
 * drop-down of kinds and a refill button below it. Choosing a kind does not refill the panel
 * itself; instead it emits fillRequested with the 1-based kind, and the owner calls fill(). fill()
 * merges a kind's fixed values with the values its source query returns and rebuilds the table.
 * m_filling is set during that rebuild, so no valueClicked is emitted for it. valueChosen() and
 * value() read the current row, and row 0 counts as nothing chosen.
 */
#include "ValueListPanel.h"

#include "app/TdmData.h"
#include "platform/ItemReclick.h"
#include "platform/Outcome.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

ValueListPanel::ValueListPanel(QVector<ValueListKind> kinds, QWidget *parent) : QWidget(parent), m_kinds(std::move(kinds))
{
    setObjectName(QStringLiteral("Panel3"));
    setFixedWidth(210);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);

    m_list = new QTableWidget(0, 2, this);
    m_list->setObjectName(QStringLiteral("vleList"));
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(22);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView *h = m_list->horizontalHeader();
    h->setSectionResizeMode(0, QHeaderView::Fixed);
    h->resizeSection(0, 36);
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // Only a move to a different row, made outside a fill, counts as a value click.
        if (!m_filling && row != previousRow)
            emit valueClicked();
    });
    // a click on the chosen value reads the list again
    ItemReclick::install(m_list, [this] {
        if (!m_filling)
            emit valueClicked();
    });

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    m_kindBox = new QComboBox(this);
    m_kindBox->setObjectName(QStringLiteral("cbbListType"));
    for (const ValueListKind &k : m_kinds)
        m_kindBox->addItem(QString::fromUtf8(k.caption));
    // The first kind is selected here, or none when there are no kinds. This happens before the
    // currentIndexChanged connection below, so it does not emit fillRequested.
    m_kindBox->setCurrentIndex(m_kindBox->count() ? 0 : -1);
    m_refill = new QPushButton(QStringLiteral("刷新列表"), this);
    m_refill->setObjectName(QStringLiteral("Button1"));
    m_refill->setAutoDefault(false);
    bottom->addWidget(m_kindBox, 1);
    bottom->addWidget(m_refill);
    col->addWidget(m_list, 1);
    col->addLayout(bottom);

    connect(m_kindBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit fillRequested(index + 1);
    });
    // With no kind selected (index -1), qMax makes the refill ask for kind 1.
    connect(m_refill, &QPushButton::clicked, this, [this] { emit fillRequested(qMax(0, m_kindBox->currentIndex()) + 1); });
}

// Row 0 is "全部", so only rows from 1 up count as chosen. An empty table (row -1) also gives false.
bool ValueListPanel::valueChosen() const { return m_list->currentRow() > 0; }

QString ValueListPanel::value() const
{
    const QTableWidgetItem *v = valueChosen() ? m_list->item(m_list->currentRow(), 1) : nullptr;
    return v ? v->text() : QString();
}

void ValueListPanel::resetKind()
{
    const QSignalBlocker block(m_kindBox);
    m_kindBox->setCurrentIndex(m_kindBox->count() ? 0 : -1);
}

void ValueListPanel::fill(int listType)
{
    // A kind outside 1..kindCount() is ignored, and both the table and m_listType stay as they
    // were.
    if (listType < 1 || listType > kindCount())
        return;
    const ValueListKind &kind = m_kinds.at(listType - 1);
    QStringList values;
    for (const char *v : kind.fixedValues)
        values.append(QString::fromUtf8(v));
    const BoundStatement source = kind.sourceStatement();
    if (!source.sql.isEmpty() && dmData) {
        const Fetched<QStringList> read = dmData->QueryList(source.sql, source.params);
        reportOutcome(read.outcome, this);
        // The fixed values come first, in their own order. Queried values are then appended unless
        // they are blank or already present. For example, fixed {A, B} and a query returning {B, "
        // ", C} give A, B, C, numbered 1 to 3.
        for (const QString &v : read.value)
            if (!v.trimmed().isEmpty() && !values.contains(v))
                values.append(v);
    }
    // m_listType changes even when the query's outcome reported a failure.
    m_listType = listType;

    // m_filling keeps setRowCount, insertRow and setCurrentCell from emitting valueClicked through
    // currentCellChanged.
    m_filling = true;
    m_list->setRowCount(0);
    const auto addRow = [this](const QString &number, const QString &value) {
        const int r = m_list->rowCount();
        m_list->insertRow(r);
        auto *n = new QTableWidgetItem(number);
        n->setTextAlignment(Qt::AlignCenter);
        m_list->setItem(r, 0, n);
        m_list->setItem(r, 1, new QTableWidgetItem(value));
    };
    addRow(QStringLiteral("0"), QStringLiteral("全部"));
    // "全部" is made current straight away, so after a fill valueChosen() is false until the
    // operator picks a value.
    m_list->setCurrentCell(0, 1);
    m_list->setHorizontalHeaderLabels({QString(), kind.valueTitle()});
    for (int i = 0; i < values.size(); ++i)
        addRow(QString::number(i + 1), values.at(i));
    m_filling = false;
}
