/*
 * Sets a NumberBox up for money: four decimals, a range of ±999,999,999, no arrows, right
 * alignment, and invalid input reverting to the previous value.
 */
#include "CurrencyBox.h"

CurrencyBox::CurrencyBox(QWidget *parent) : NumberBox(parent)
{
    setDecimals(4);
    setRange(-999999999.0, 999999999.0);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setDisplayFormat(QStringLiteral("￥,0.00##;-￥,0.00##"));
}
