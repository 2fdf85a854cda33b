#pragma once

#include "NumberBox.h"

// A money amount typed into a box and shown in a money format such as
// "￥,0.00##": the currency sign, grouped thousands, at least two decimals.
// Typing takes the digits with or without the sign and the group commas.
class CurrencyBox : public NumberBox
{
public:
    explicit CurrencyBox(QWidget *parent = nullptr);

    void setDisplayFormat(const QString &format) { m_format = format; }
    QString displayFormat() const { return m_format; }

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    QString m_format = QStringLiteral("￥,0.00##;-￥,0.00##");
};
