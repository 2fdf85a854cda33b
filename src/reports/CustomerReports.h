#pragma once

#include "ReportService.h"

#include <QDialog>
#include <QList>

class CommandHost;
class CommandRegistry;
class DataSet;
class QListWidget;

// The ten reports about the current customer: the main window's commands
// 303..312 and the report manager's list.
struct CustomerReport
{
    QString caption; // "当前客户详细报表"
    QString code;    // "303"
    QString templateName;
};
const QList<CustomerReport> &customerReports();

// The job of one of them: "frxMain" the customer list (at the current
// customer), "frxDetail1".."frxDetail9" the detail queries.
ReportJob customerReportJob(const CustomerReport &report, const DataSet *customers, const QList<const DataSet *> &details);

// 302 (the report manager) and 303..312.
void registerReportCommands(CommandRegistry &commands);

// 报表管理器: the ten reports to preview or design.
class TFrmReportGl : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmReportGl(CommandHost *host, QWidget *parent = nullptr);
    QListWidget *list() const { return m_list; }

    void Button3Click(); // 设计
    void Button4Click(); // 预览

private:
    const CustomerReport *selected() const;
    CommandHost *m_host;
    QListWidget *m_list;
};
