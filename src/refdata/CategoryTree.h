#pragma once

#include "platform/Outcome.h"

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

// One stored category (a row of t_treecode), or the root, which is not stored.
struct TreeNode
{
    int codeLength = 0;
    QString code;
    QString name;
    QString path; // F_likecode
};

// What a change to the tree did, beside its outcome: Invalid (a warning) when
// refused, Failed when the database failed (the text for the operator and the
// database's reason), NoChange when a rename changes nothing.
struct TreeChange
{
    Outcome outcome;
    TreeNode node;             // the added or renamed node
    QVector<TreeNode> changed; // every stored node whose name or path changed (a rename)
    int nodes = 0;             // rows deleted
};

// A category tree of t_treecode (F_flag = tree name): its codes, paths and the
// statements that add, rename and delete categories. Codes grow by three-digit
// segments; a path is two backslashes followed by the captions from the top
// level down, separated by single backslashes; customers store the path of
// their industry in t_client.F_hangye.
class CategoryTree
{
public:
    explicit CategoryTree(QString treeName, QString connection = {});

    static constexpr int kSegment = 3;
    static constexpr int kMaxNameLength = 100; // t_treecode.F_name
    static constexpr int kMaxPathLength = 255; // F_likecode and t_client.F_hangye
    static QString rootCode() { return QStringLiteral("000"); }
    static QString rootPath() { return QStringLiteral("\\\\"); }
    static bool isRootCode(const QString &code) { return code.isEmpty() || code == rootCode(); }

    // A parent path and a caption joined; three backslashes in a row become two.
    static QString joinPath(const QString &parentPath, const QString &caption);
    static QString normalizePath(QString path);
    // A stored path as the lists show it: without the leading backslashes
    // ("\\制造业\电子" shows as "制造业\电子").
    static QString shownPath(const QString &stored);

    QString treeName() const { return m_treeName; }
    QSqlDatabase database() const;

    // Every node in code order; false (and *error) when the database fails.
    bool readAll(QVector<TreeNode> *nodes, QString *error = nullptr) const;
    // One node by code; false when it is not stored (*error empty) or the read failed.
    bool readNode(const QString &code, TreeNode *node, QString *error = nullptr) const;

    // The next free code for a new node: kind 1 a sibling of `code`, kind 2 a
    // child of it (the root passes an empty code or "000"). Empty when the
    // level is full or the database failed; *error says which.
    QString nextCode(const QString &code, int kind, QString *error = nullptr, bool *dbFailed = nullptr) const;

    // Whether a caption may name a child of `parentCode` (empty: acceptable;
    // otherwise the message). `exceptCode` is the node being renamed.
    QString checkCaption(const QString &parentCode, const QString &caption, const QString &exceptCode = {}) const;

    // nextCode as an outcome: the code, or why no node can be added there.
    Fetched<QString> roomFor(const QString &code, int kind) const;

    // New child of `parentCode` ("" or "000" for the root), in one transaction.
    TreeChange addChild(const QString &parentCode, const QString &caption);
    // New sibling of `code`.
    TreeChange addSibling(const QString &code, const QString &caption);

    // What renaming would do, without writing: the node's new path, every
    // path of its sub-tree rewritten, and the customers that move with it.
    struct RenamePlan
    {
        Outcome check;                         // Done when it can go ahead; NoChange when nothing would change
        Outcome confirmation;                  // a Confirm when customers move with it, for the operator to agree to first
        TreeNode node;                         // the node as renamed
        QVector<TreeNode> rows;                // stored nodes whose name or path change (new values)
        QMap<QString, QString> customerValues; // F_hangye old -> new
        int customers = 0;
    };
    RenamePlan planRename(const QString &code, const QString &caption) const;
    // Renames and rewrites the sub-tree's paths and its customers' industry
    // in one transaction.
    TreeChange rename(const QString &code, const QString &caption);

    // What deleting a node would remove: its sub-tree's size and the number of
    // customers whose industry lies in it, and the question to ask first.
    // `childrenShown`: the window shows children under the node.
    struct DeletePlan
    {
        Outcome check;
        Outcome confirmation; // a Confirm (yes destroys)
        TreeNode node;
        int descendants = 0;
        int customers = 0;
    };
    DeletePlan planDelete(const QString &code, bool childrenShown = false) const;
    // Deletes the node and its sub-tree. Customers keep their industry text.
    TreeChange remove(const QString &code);

    // Customers whose industry lies in the sub-tree of `node`, by stored value.
    bool customerValuesUnder(const TreeNode &node, const QVector<TreeNode> &subtree, QMap<QString, int> *values,
                             QString *error) const;

private:
    bool readSubtree(const QString &code, QVector<TreeNode> *nodes, QString *error) const;
    // The nodes of this tree meeting the condition (" and ..."), in code order.
    bool readNodes(const QString &condition, QVariantMap params, QVector<TreeNode> *nodes, QString *error) const;
    QString parentPath(const QString &code, bool *ok, QString *error) const;
    RenamePlan planRenameIn(const QString &code, const QString &caption) const;
    TreeChange addChildIn(const QString &parentCode, const QString &caption);

    QString m_treeName;
    QString m_connection;
};
