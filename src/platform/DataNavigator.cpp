/*
 * A row of four tool buttons that move a DataSet to its first, previous, next or last record.
 * setDataSet ties button state to the data set's currentRowChanged and opened signals. Each click
 * calls go() with the button's index, refreshes the buttons and emits moved().
 */
#include "DataNavigator.h"

#include "platform/DataSet.h"
#include "platform/ToolIcons.h"

#include <QHBoxLayout>
#include <QToolButton>

DataNavigator::DataNavigator(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    // The order of this table gives each button's index, which is passed to go() and used in
    // m_buttons.
    static const struct
    {
        const char *name;
        const char *tip;
        const char *icon;
    } buttons[] = {{"nbFirst", "第一条", "go-first"},
                   {"nbPrior", "上一条", "go-previous"},
                   {"nbNext", "下一条", "go-next"},
                   {"nbLast", "最后一条", "go-last"}};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(buttons[i].name));
        b->setToolTip(QString::fromUtf8(buttons[i].tip));
        b->setIcon(ToolIcons::named(QString::fromLatin1(buttons[i].icon)));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        lay->addWidget(b);
        // i is captured by value, so each button keeps its own index.
        connect(b, &QToolButton::clicked, this, [this, i] { go(i); });
        m_buttons[i] = b;
    }
    updateButtons();
}

void DataNavigator::setDataSet(DataSet *dataSet)
{
    // Every connection from the previous data set to this widget is dropped, so it no longer
    // drives the buttons.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (m_dataSet) {
        connect(m_dataSet, &DataSet::currentRowChanged, this, &DataNavigator::updateButtons);
        connect(m_dataSet, &DataSet::opened, this, &DataNavigator::updateButtons);
    }
    updateButtons();
}

void DataNavigator::go(int where)
{
    if (!m_dataSet)
        return;
    switch (where) {
    case 0:
        m_dataSet->first();
        break;
    case 1:
        m_dataSet->prior();
        break;
    case 2:
        m_dataSet->next();
        break;
    // Any index other than 0, 1 or 2 moves to the last record.
    default:
        m_dataSet->last();
        break;
    }
    // Refreshed here as well, because a move that stays on the same row emits no
    // currentRowChanged.
    updateButtons();
    emit moved();
}

void DataNavigator::updateButtons()
{
    // With no data set or no records, all four buttons are disabled. Otherwise first and previous
    // follow bof(), and next and last follow eof().
    const bool any = m_dataSet && !m_dataSet->isEmpty();
    const bool atFirst = !any || m_dataSet->bof();
    const bool atLast = !any || m_dataSet->eof();
    m_buttons[0]->setEnabled(!atFirst);
    m_buttons[1]->setEnabled(!atFirst);
    m_buttons[2]->setEnabled(!atLast);
    m_buttons[3]->setEnabled(!atLast);
}
