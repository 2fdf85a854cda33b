#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// The expressions of templates: "[expr]" holes in a text. Parsed once into a
// tree; evaluated against a context that the layout supplies. No way out to
// files, processes or the network, and evaluation never throws: an unknown
// name gives an empty value and is reported to the context.
namespace Rpt {

// Deeper than this an expression is refused when it is read and not
// evaluated: no one types it, and each level costs stack in the parser and
// the evaluator. A long run of one operator ("a + b + ... + z") is one level.
constexpr int kMaxExpressionDepth = 256;

struct Node
{
    enum Kind { Number, String, Field, Ident, Call, Aggregate, Unary, Binary };
    Kind kind = Number;
    QVariant value;  // Number, String
    QString dataset; // Field; Aggregate: the data band named, if any
    QString name;    // Field: field; Ident; Call and Aggregate: upper-cased function; Unary/Binary: (first) operator
    std::vector<std::shared_ptr<Node>> args;
    // Binary: a run of operators of one precedence, taken from the left:
    // args[0] ops[0] args[1] ops[1] args[2] ...
    QStringList ops;
    int id = -1; // Aggregate: its number in the report, set by the layout
};
using NodePtr = std::shared_ptr<Node>;

class Context
{
public:
    virtual ~Context() = default;
    // ds."Field"; *known false when there is no such dataset or field
    virtual QVariant field(const QString &dataset, const QString &field, bool *known) = 0;
    // the same for a field node of a parsed expression (a context may keep
    // what it found out about the node)
    virtual QVariant fieldNode(const Node &node, bool *known) { return field(node.dataset, node.name, known); }
    // Page, TotalPages, Line, Date, Now and the program's variables
    virtual QVariant identifier(const QString &name, bool *known) = 0;
    // functions other than the built-in ones (the program's user functions)
    virtual QVariant function(const QString &name, const QVariantList &args, bool *known) = 0;
    // the running value of a total
    virtual QVariant aggregate(const Node &node) = 0;
    // an unknown name, once per name
    virtual void unknown(const QString &what) { Q_UNUSED(what); }
};

// A tree deeper than kMaxExpressionDepth (which the parser never makes)
// gives an empty value.
QVariant evaluate(const Node &node, Context &ctx);
// "number:2", "date:yyyy-MM-dd", ...; an empty format gives the plain text
QString formatValue(const QVariant &value, const QString &format, bool hideZero = false);
// Visits every node of the tree, parents before their arguments, left to right.
template <typename F>
void visit(const NodePtr &node, F &&f)
{
    std::vector<Node *> pending;
    if (node)
        pending.push_back(node.get());
    while (!pending.empty()) {
        Node *n = pending.back();
        pending.pop_back();
        f(*n);
        for (auto a = n->args.rbegin(); a != n->args.rend(); ++a)
            if (*a)
                pending.push_back(a->get());
    }
}
bool references(const NodePtr &node, const QString &identifier);

struct ParseError
{
    QString message;
    int position = -1;    // in the whole text
    bool tooDeep = false; // refused for nesting deeper than kMaxExpressionDepth
};

// A text with holes: literal parts and expressions.
struct TextTemplate
{
    struct Part
    {
        QString literal;
        NodePtr expr; // null for a literal part
        QString source;
    };
    QList<Part> parts;

    static TextTemplate parse(const QString &text, QList<ParseError> *errors = nullptr);
    bool isConstant() const;
    bool references(const QString &identifier) const;
    QString evaluate(Context &ctx, const QString &format = {}, bool hideZero = false) const;
};

// One expression, as in a rowsPerPage attribute or a group's "by".
NodePtr parseExpression(const QString &source, ParseError *error = nullptr);

} // namespace Rpt
