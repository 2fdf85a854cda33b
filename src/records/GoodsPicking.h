#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class QWidget;

// The goods an edit window takes by code: looked up in t_goods, or chosen in
// the goods picker, which the goods subsystem gives here.
namespace GoodsPicking {
// Opens the picker on `initialCode`; gives the chosen code, or `initialCode`
// when the operator cancels.
using Picker = std::function<QString(QWidget *parent, const QString &initialCode)>;
void setPicker(Picker picker);
// Null while no goods subsystem gave one.
const Picker &picker();

// The goods with the code (the code matched as the database compares text):
// F_code, F_name, F_type, F_spec, F_unit, F_price; nullopt when there is none
// or the look-up failed (*error set then).
std::optional<QVariantMap> byCode(const QString &code, QString *error = nullptr);
} // namespace GoodsPicking
