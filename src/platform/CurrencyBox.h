#pragma once

#include "NumberBox.h"

// A money amount typed into a box: a number box with four decimals, no
// arrows, aligned right, shown in a money format ("￥,0.00##" until another
// is set): the currency sign, grouped thousands, at least two decimals.
class CurrencyBox : public NumberBox
{
public:
    explicit CurrencyBox(QWidget *parent = nullptr);
};
