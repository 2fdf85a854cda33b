#pragma once

#include <QDoubleSpinBox>

// A number typed into a box and shown in a display format of the program
// ("￥,0.00", "0.##"; Format renders it as the grids do), or without one as
// the lists show a plain number: 317, 12.5, never 317.0000. Typing takes the
// digits with or without the currency sign and the group commas. A value
// shown with fewer decimals than it holds keeps them until it is typed anew.
class NumberBox : public QDoubleSpinBox
{
public:
    explicit NumberBox(QWidget *parent = nullptr);

    // Empty: the plain number. The box takes at least the format's decimals.
    void setDisplayFormat(const QString &format);
    QString displayFormat() const { return m_format; }

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    // The typed or shown text as a plain number: no currency sign, group
    // commas, blanks or other text of the format.
    QString bare(const QString &text) const;

    QString m_format;
};
