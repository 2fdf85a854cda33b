#pragma once

#include <QString>

// An amount in the capital numerals of Chinese invoices: 1000001.10 is
// "壹佰万零壹元壹角". Rounded to the fen first; a negative amount starts
// with "负"; an amount of a thousand trillion yuan or more has no words
// (empty text).
QString MoneyMinToBig(double amount);
