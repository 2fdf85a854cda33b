#pragma once

#include "ReportModel.h"

#include <QByteArray>

// Templates as files: UTF-8 XML with the root <report version="1">. Only
// attributes that differ from their defaults are written; unknown ones are
// kept, so a file loads and saves unchanged.
namespace Rpt {

enum class LoadStatus { Ok, Missing, Foreign, Broken };

struct LoadResult
{
    LoadStatus status = LoadStatus::Ok;
    QString message; // for the operator: names the file
    bool ok() const { return status == LoadStatus::Ok; }
};

LoadResult parse(const QByteArray &xml, Report *report, const QString &fileName = {});
// A missing file, one whose root is not ours or a broken one leaves an
// empty report and says so by its file name.
LoadResult load(const QString &path, Report *report);
QByteArray toXml(const Report &report);
// Written whole or not at all.
bool save(const Report &report, const QString &path, QString *error = nullptr);

} // namespace Rpt
