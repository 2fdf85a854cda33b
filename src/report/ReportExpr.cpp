/*
 * Reads and evaluates the bracketed expressions of report texts. The Lexer splits a source into
 * tokens that carry their position in the whole text, and the Parser turns them into a tree of
 * shared Node objects by recursive descent. Runs of one operator level become a single Binary
 * node, and every bracket, call, sign or "not" is counted against kMaxExpressionDepth both while
 * reading and on the finished tree. evaluate walks a tree with a Context that supplies fields,
 * variables, aggregates and user functions, and formatValue turns the result into printed text.
 * TextTemplate splits a text into literal parts and expression parts and joins their printed
 * values.
 */
#include "ReportExpr.h"

#include "platform/Format.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace Rpt {

namespace {

// ------------------------------------------------------------------ tokens

struct Token
{
    // Quoted is a string in double quotes and String one in single quotes; the parser accepts only
    // Quoted or Ident as a field name after ".", while both serve as text values.
    enum Kind { End, Number, String, Quoted, Ident, Op, Error };
    Kind kind = End;
    QString text;
    double number = 0;
    int pos = 0;
};

// Holds a reference to the source, which must outlive the Lexer; positions add the offset so
// errors point into the whole template text.
class Lexer
{
public:
    Lexer(const QString &s, int offset) : m_s(s), m_offset(offset) {}

    Token next()
    {
        while (m_i < m_s.size() && m_s.at(m_i).isSpace())
            ++m_i;
        Token t;
        t.pos = m_offset + m_i;
        if (m_i >= m_s.size())
            return t;
        const QChar c = m_s.at(m_i);
        if (c.isDigit() || (c == QLatin1Char('.') && m_i + 1 < m_s.size() && m_s.at(m_i + 1).isDigit())) {
            int j = m_i;
            while (j < m_s.size() && (m_s.at(j).isDigit() || m_s.at(j) == QLatin1Char('.')))
                ++j;
            t.kind = Token::Number;
            t.text = m_s.mid(m_i, j - m_i);
            bool ok = false;
            t.number = t.text.toDouble(&ok);
            if (!ok)
                t.kind = Token::Error;
            m_i = j;
            return t;
        }
        // Inside a string the quote character written twice stands for one: 'it''s' reads as it's.
        // An unclosed string consumes the rest of the source and yields an error token.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            int j = m_i + 1;
            bool closed = false;
            for (; j < m_s.size(); ++j) {
                if (m_s.at(j) == c) {
                    if (j + 1 < m_s.size() && m_s.at(j + 1) == c) {
                        text += c;
                        ++j;
                        continue;
                    }
                    closed = true;
                    break;
                }
                text += m_s.at(j);
            }
            t.kind = closed ? (c == QLatin1Char('"') ? Token::Quoted : Token::String) : Token::Error;
            t.text = closed ? text : QStringLiteral("字符串没有结束");
            m_i = closed ? j + 1 : m_s.size();
            return t;
        }
        // Any character above ASCII may start or continue a name, so names in any script are read
        // as identifiers.
        if (c.isLetter() || c == QLatin1Char('_') || c.unicode() > 0x7f) {
            int j = m_i;
            while (j < m_s.size()
                   && (m_s.at(j).isLetterOrNumber() || m_s.at(j) == QLatin1Char('_') || m_s.at(j).unicode() > 0x7f))
                ++j;
            t.kind = Token::Ident;
            t.text = m_s.mid(m_i, j - m_i);
            m_i = j;
            return t;
        }
        // Two-character operators are tried first so "<=" is not read as "<" followed by "=".
        static const char *twoChar[] = {"<>", "<=", ">="};
        for (const char *op : twoChar)
            if (m_s.mid(m_i, 2) == QLatin1String(op)) {
                t.kind = Token::Op;
                t.text = QLatin1String(op);
                m_i += 2;
                return t;
            }
        if (QStringLiteral("+-*/=<>(),.").contains(c)) {
            t.kind = Token::Op;
            t.text = c;
            ++m_i;
            return t;
        }
        // An unknown character becomes an error token and the lexer moves past it.
        t.kind = Token::Error;
        t.text = QStringLiteral("无法识别的字符“%1”").arg(c);
        ++m_i;
        return t;
    }

private:
    const QString &m_s;
    int m_offset;
    int m_i = 0;
};

// ------------------------------------------------------------------ parser

bool isAggregate(const QString &upper)
{
    return upper == QLatin1String("SUM") || upper == QLatin1String("COUNT") || upper == QLatin1String("AVG")
           || upper == QLatin1String("MIN") || upper == QLatin1String("MAX");
}

// Tree depth, counted without recursion.
int depthOf(const Node &root)
{
    // Walks with its own stack so even a tree too deep to evaluate cannot overflow the call stack
    // here; the root counts as depth 1, so "(a+b)*c" has depth 3.
    int deepest = 0;
    std::vector<std::pair<const Node *, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [n, depth] = pending.back();
        pending.pop_back();
        deepest = qMax(deepest, depth);
        for (const NodePtr &a : n->args)
            if (a)
                pending.push_back({a.get(), depth + 1});
    }
    return deepest;
}

QString tooDeepMessage() { return QStringLiteral("表达式嵌套太深（超过 %1 层），无法计算").arg(kMaxExpressionDepth); }

class Parser
{
public:
    Parser(const QString &s, int offset) : m_lex(s, offset), m_start(offset) { advance(); }

    // Reads one whole expression; a token left over after it is an error, and only the first error
    // found is reported, with a null result.
    NodePtr parse(ParseError *error)
    {
        NodePtr n = orExpr();
        if (n && m_error.message.isEmpty() && m_tok.kind != Token::End)
            fail(QStringLiteral("多余的“%1”").arg(m_tok.text));
        // brackets alone are counted while reading; what the evaluator will
        // go through is the tree
        if (n && m_error.message.isEmpty() && depthOf(*n) > kMaxExpressionDepth)
            m_error = {tooDeepMessage(), m_start, true};
        if (!m_error.message.isEmpty()) {
            if (error)
                *error = m_error;
            return nullptr;
        }
        return n;
    }

private:
    // One level down: a bracket, a function's arguments, a sign or "not".
    // Refused past the limit, so that a hostile text cannot exhaust the stack.
    class Level
    {
    public:
        // Raises the depth for the lifetime of this object and records the refusal once, at the
        // current token; the destructor lowers it again on every early return.
        explicit Level(Parser &p) : m_p(p)
        {
            if (++m_p.m_depth > kMaxExpressionDepth && m_p.m_error.message.isEmpty())
                m_p.m_error = {tooDeepMessage(), m_p.m_tok.pos, true};
        }
        ~Level() { --m_p.m_depth; }
        bool ok() const { return m_p.m_depth <= kMaxExpressionDepth; }

    private:
        Parser &m_p;
    };

    void advance() { m_tok = m_lex.next(); }
    bool isOp(const char *op) const { return m_tok.kind == Token::Op && m_tok.text == QLatin1String(op); }
    bool isWord(const char *w) const
    {
        return m_tok.kind == Token::Ident && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    // Keeps only the first error and returns null so a caller can return its result straight away.
    NodePtr fail(const QString &message)
    {
        if (m_error.message.isEmpty())
            m_error = {message, m_tok.pos};
        return nullptr;
    }
    // Adds "op b" to the run that a belongs to: a run of operators of one
    // precedence is one node, so a long sum is as deep as a short one.
    static void join(NodePtr &a, NodePtr &run, const QString &op, const NodePtr &b)
    {
        if (!run) {
            run = std::make_shared<Node>();
            run->kind = Node::Binary;
            run->name = op;
            run->args = {a};
            a = run;
        }
        run->ops.append(op);
        run->args.push_back(b);
    }

    NodePtr orExpr()
    {
        NodePtr a = andExpr(), run;
        while (a && isWord("or")) {
            advance();
            const NodePtr b = andExpr();
            if (!b)
                return nullptr;
            join(a, run, QStringLiteral("or"), b);
        }
        return a;
    }
    NodePtr andExpr()
    {
        NodePtr a = notExpr(), run;
        while (a && isWord("and")) {
            advance();
            const NodePtr b = notExpr();
            if (!b)
                return nullptr;
            join(a, run, QStringLiteral("and"), b);
        }
        return a;
    }
    // "not" binds looser than comparisons, so "not a = b" means not (a = b); each "not" in a chain
    // takes one level.
    NodePtr notExpr()
    {
        if (isWord("not")) {
            const Level level(*this);
            if (!level.ok())
                return nullptr;
            advance();
            NodePtr a = notExpr();
            if (!a)
                return nullptr;
            auto n = std::make_shared<Node>();
            n->kind = Node::Unary;
            n->name = QStringLiteral("not");
            n->args = {a};
            return n;
        }
        return comparison();
    }
    // Only one comparison is taken: in "a < b < c" the second "<" is left over and parse() reports
    // it as extra.
    NodePtr comparison()
    {
        NodePtr a = additive(), run;
        for (const char *op : {"=", "<>", "<=", ">=", "<", ">"})
            if (a && isOp(op)) {
                advance();
                const NodePtr b = additive();
                if (!b)
                    return nullptr;
                join(a, run, QLatin1String(op), b);
                return a;
            }
        return a;
    }
    NodePtr additive()
    {
        NodePtr a = multiplicative(), run;
        while (a && (isOp("+") || isOp("-"))) {
            const QString op = m_tok.text;
            advance();
            const NodePtr b = multiplicative();
            if (!b)
                return nullptr;
            join(a, run, op, b);
        }
        return a;
    }
    NodePtr multiplicative()
    {
        NodePtr a = unary(), run;
        // "mod" and "div" are matched in any case and stored lower-cased, which is how applyBinary
        // looks them up.
        while (a && (isOp("*") || isOp("/") || isWord("mod") || isWord("div"))) {
            const QString op = m_tok.text.toLower();
            advance();
            const NodePtr b = unary();
            if (!b)
                return nullptr;
            join(a, run, op, b);
        }
        return a;
    }
    NodePtr unary()
    {
        if (isOp("-") || isOp("+")) {
            const Level level(*this);
            if (!level.ok())
                return nullptr;
            const QString op = m_tok.text;
            advance();
            NodePtr a = unary();
            if (!a)
                return nullptr;
            auto n = std::make_shared<Node>();
            n->kind = Node::Unary;
            n->name = op;
            n->args = {a};
            return n;
        }
        return primary();
    }
    NodePtr primary()
    {
        auto n = std::make_shared<Node>();
        switch (m_tok.kind) {
        case Token::Number:
            n->kind = Node::Number;
            n->value = m_tok.number;
            advance();
            return n;
        case Token::String:
        case Token::Quoted:
            n->kind = Node::String;
            n->value = m_tok.text;
            advance();
            return n;
        case Token::Error:
            return fail(m_tok.text);
        case Token::End:
            return fail(QStringLiteral("表达式不完整"));
        case Token::Op:
            if (isOp("(")) {
                const Level level(*this);
                if (!level.ok())
                    return nullptr;
                advance();
                NodePtr inner = orExpr();
                if (!inner)
                    return nullptr;
                if (!isOp(")"))
                    return fail(QStringLiteral("缺少“)”"));
                advance();
                return inner;
            }
            return fail(QStringLiteral("不应出现“%1”").arg(m_tok.text));
        case Token::Ident:
            break;
        }
        const QString name = m_tok.text;
        advance();
        // A name followed by "." is a field: Orders."Amount" gives dataset Orders and field
        // Amount.
        if (isOp(".")) {
            advance();
            if (m_tok.kind != Token::Quoted && m_tok.kind != Token::Ident)
                return fail(QStringLiteral("“%1.”后面缺少字段名").arg(name));
            n->kind = Node::Field;
            n->dataset = name;
            n->name = m_tok.text;
            advance();
            return n;
        }
        if (isOp("(")) {
            const Level level(*this);
            if (!level.ok())
                return nullptr;
            advance();
            // Function names are upper-cased here, so builtIn and the Context see SUM, IIF and so
            // on regardless of how they were written.
            n->name = name.toUpper();
            n->kind = isAggregate(n->name) ? Node::Aggregate : Node::Call;
            if (!isOp(")")) {
                for (;;) {
                    NodePtr a = orExpr();
                    if (!a)
                        return nullptr;
                    n->args.push_back(a);
                    if (isOp(",")) {
                        advance();
                        continue;
                    }
                    break;
                }
            }
            if (!isOp(")"))
                return fail(QStringLiteral("缺少“)”"));
            advance();
            // Aggregates take one argument (COUNT also none) and an optional second one that must
            // be a string literal naming a data band; it is moved into dataset, so SUM(x,
            // 'Detail') keeps only x as argument.
            if (n->kind == Node::Aggregate) {
                if (n->args.empty() && n->name != QLatin1String("COUNT"))
                    return fail(QStringLiteral("%1 需要一个参数").arg(n->name));
                if (n->args.size() > 2)
                    return fail(QStringLiteral("%1 最多两个参数").arg(n->name));
                if (n->args.size() == 2) {
                    if (n->args[1]->kind != Node::String)
                        return fail(QStringLiteral("%1 的第二个参数应是数据带的名称").arg(n->name));
                    n->dataset = n->args[1]->value.toString();
                    n->args.pop_back();
                }
            }
            return n;
        }
        // A bare name is a variable, resolved by the Context when evaluated.
        n->kind = Node::Ident;
        n->name = name;
        return n;
    }

    Lexer m_lex;
    Token m_tok;
    ParseError m_error;
    int m_start = 0;
    int m_depth = 0;
};

// ------------------------------------------------------------------ values

bool isText(const QVariant &v) { return v.typeId() == QMetaType::QString; }

// Bools count as 1 and 0; blank or unreadable text, invalid and null values set *ok false, which
// callers use to tell missing from zero.
double toNumber(const QVariant &v, bool *ok)
{
    *ok = true;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return *ok = false, 0;
        return t.toDouble(ok);
    }
    default:
        if (!v.isValid() || v.isNull())
            return *ok = false, 0;
        return v.toDouble(ok);
    }
}

// Numbers are true when non-zero; other text is true unless blank, "false" or "否", case ignored,
// so "0" is false and "abc" true.
bool truthy(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    bool ok = false;
    const double d = toNumber(v, &ok);
    if (ok)
        return d != 0;
    const QString t = v.toString().trimmed().toLower();
    return !t.isEmpty() && t != QLatin1String("false") && t != QLatin1String("否");
}

// Compares as numbers when both sides convert, else as text with case: "10" > "9", while "abc"
// against "9" compares the strings.
int compare(const QVariant &a, const QVariant &b)
{
    bool oka = false, okb = false;
    const double x = toNumber(a, &oka), y = toNumber(b, &okb);
    if (oka && okb)
        return x < y ? -1 : (x > y ? 1 : 0);
    return QString::compare(a.toString(), b.toString());
}

// Missing arguments arrive as invalid values. Sets *known false for any other name so the caller
// can try the Context's functions; built-in names therefore take precedence.
QVariant builtIn(const QString &name, const QVariantList &args, bool *known)
{
    *known = true;
    const auto arg = [&](int i) { return i < args.size() ? args.at(i) : QVariant(); };
    bool ok = false;
    if (name == QLatin1String("IIF"))
        return truthy(arg(0)) ? arg(1) : arg(2);
    if (name == QLatin1String("FORMAT"))
        return formatValue(arg(0), arg(1).toString());
    if (name == QLatin1String("ROUND")) {
        const double d = toNumber(arg(0), &ok);
        // std::round rounds halves away from zero: ROUND(1.25, 1) gives round(12.5) / 10 = 1.3,
        // and negative digits round to tens or hundreds, ROUND(1234, -2) giving 1200.
        const double scale = std::pow(10.0, args.size() > 1 ? arg(1).toInt() : 0);
        return ok ? std::round(d * scale) / scale : QVariant();
    }
    if (name == QLatin1String("ABS")) {
        const double d = toNumber(arg(0), &ok);
        return ok ? std::abs(d) : QVariant();
    }
    if (name == QLatin1String("INT")) {
        const double d = toNumber(arg(0), &ok);
        return ok ? std::trunc(d) : QVariant();
    }
    if (name == QLatin1String("TRIM"))
        return arg(0).toString().trimmed();
    if (name == QLatin1String("UPPER") || name == QLatin1String("UPPERCASE"))
        return arg(0).toString().toUpper();
    if (name == QLatin1String("LOWER") || name == QLatin1String("LOWERCASE"))
        return arg(0).toString().toLower();
    if (name == QLatin1String("LENGTH") || name == QLatin1String("LEN"))
        return double(arg(0).toString().size());
    if (name == QLatin1String("LEFT"))
        return arg(0).toString().left(arg(1).toInt());
    if (name == QLatin1String("RIGHT"))
        return arg(0).toString().right(arg(1).toInt());
    if (name == QLatin1String("COPY") || name == QLatin1String("MID"))
        return arg(0).toString().mid(qMax(0, arg(1).toInt() - 1), args.size() > 2 ? arg(2).toInt() : -1);
    if (name == QLatin1String("STR"))
        return formatValue(arg(0), {});
    *known = false;
    return {};
}

bool isDateLike(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return true;
    if (v.typeId() != QMetaType::QString)
        return false;
    const QString t = v.toString();
    // Only the shape is checked: at least ten characters, a digit first and "-" at positions 4 and
    // 7, as in "2000-01-31".
    return t.size() >= 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-') && t.at(0).isDigit();
}

QLocale numberLocale()
{
    // Number text uses the grouping and decimal characters of the Chinese (China) locale.
    static const QLocale l(QLocale::Chinese, QLocale::China);
    return l;
}

std::optional<QDateTime> asDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QString)
        return Format::parseDateTime(v.toString());
    return std::nullopt;
}
} // namespace

// ------------------------------------------------------------------ public

NodePtr parseExpression(const QString &source, ParseError *error) { return Parser(source, 0).parse(error); }

// Only variable names count, compared without case; field names and function names do not.
bool references(const NodePtr &node, const QString &identifier)
{
    bool found = false;
    visit(node, [&](const Node &n) {
        if (n.kind == Node::Ident && n.name.compare(identifier, Qt::CaseInsensitive) == 0)
            found = true;
    });
    return found;
}

namespace {

// Comparisons give bools. "+" joins text when either side is text and the two are not both
// numbers: 'No.' + 5 gives "No.5", while '3' + 4 gives 7.
QVariant applyBinary(const QString &op, const QVariant &a, const QVariant &b)
{
    if (op == QLatin1String("="))
        return compare(a, b) == 0;
    if (op == QLatin1String("<>"))
        return compare(a, b) != 0;
    if (op == QLatin1String("<"))
        return compare(a, b) < 0;
    if (op == QLatin1String("<="))
        return compare(a, b) <= 0;
    if (op == QLatin1String(">"))
        return compare(a, b) > 0;
    if (op == QLatin1String(">="))
        return compare(a, b) >= 0;
    bool oka = false, okb = false;
    double x = toNumber(a, &oka), y = toNumber(b, &okb);
    if (op == QLatin1String("+") && (isText(a) || isText(b)) && !(oka && okb))
        return formatValue(a, {}) + formatValue(b, {});
    // an empty operand counts as nothing, as blank amounts do in a sum
    if (!oka && !okb)
        return {};
    // With one side blank it counts as 0, so 5 - '' gives 5; both blank gives an empty value.
    if (!oka)
        x = 0;
    if (!okb)
        y = 0;
    if (op == QLatin1String("+"))
        return x + y;
    if (op == QLatin1String("-"))
        return x - y;
    if (op == QLatin1String("*"))
        return x * y;
    if (y == 0)
        return {}; // no division by zero on paper
    if (op == QLatin1String("/"))
        return x / y;
    // div truncates toward zero (7 div 2 is 3) and mod keeps the sign of the left side (-7 mod 2
    // is -1).
    if (op == QLatin1String("div"))
        return std::trunc(x / y);
    if (op == QLatin1String("mod"))
        return std::fmod(x, y);
    return {};
}

// Unknown fields, variables and functions are reported to the Context and still yield whatever
// value it gave back.
QVariant evaluateAt(const Node &n, Context &ctx, int depth)
{
    // the parser makes no deeper tree; this keeps any other one off the stack's end
    if (depth > kMaxExpressionDepth)
        return {};
    switch (n.kind) {
    case Node::Number:
    case Node::String:
        return n.value;
    case Node::Field: {
        bool known = true;
        const QVariant v = ctx.fieldNode(n, &known);
        if (!known)
            ctx.unknown(QStringLiteral("%1.\"%2\"").arg(n.dataset, n.name));
        return v;
    }
    case Node::Ident: {
        bool known = true;
        const QVariant v = ctx.identifier(n.name, &known);
        if (!known)
            ctx.unknown(n.name);
        return v;
    }
    case Node::Aggregate:
        return ctx.aggregate(n);
    case Node::Call: {
        // Arguments are evaluated before the name is looked up, so every argument's unknown names
        // are reported even for IIF's unchosen branch.
        QVariantList args;
        for (const NodePtr &a : n.args)
            args.append(evaluateAt(*a, ctx, depth + 1));
        bool known = false;
        QVariant v = builtIn(n.name, args, &known);
        if (known)
            return v;
        known = true;
        v = ctx.function(n.name, args, &known);
        if (!known)
            ctx.unknown(n.name + QStringLiteral("()"));
        return v;
    }
    case Node::Unary: {
        if (n.args.empty())
            return {};
        const QVariant a = evaluateAt(*n.args[0], ctx, depth + 1);
        if (n.name == QLatin1String("not"))
            return !truthy(a);
        bool ok = false;
        const double d = toNumber(a, &ok);
        // A sign on something that is not a number gives an empty value.
        if (!ok)
            return {};
        return n.name == QLatin1String("-") ? -d : d;
    }
    case Node::Binary: {
        if (n.args.empty())
            return {};
        // from the left, as "a - b + c" means; "and" and "or" look no further
        // than they must
        QVariant value = evaluateAt(*n.args[0], ctx, depth + 1);
        for (size_t i = 1; i < n.args.size(); ++i) {
            // Falls back to the node's name when no operator is listed for this place; a Binary
            // node from join lists one per argument after the first.
            const QString op = n.ops.value(qsizetype(i) - 1, n.name);
            if (op == QLatin1String("and"))
                value = truthy(value) && truthy(evaluateAt(*n.args[i], ctx, depth + 1));
            else if (op == QLatin1String("or"))
                value = truthy(value) || truthy(evaluateAt(*n.args[i], ctx, depth + 1));
            else
                value = applyBinary(op, value, evaluateAt(*n.args[i], ctx, depth + 1));
        }
        return value;
    }
    }
    return {};
}
} // namespace

QVariant evaluate(const Node &n, Context &ctx) { return evaluateAt(n, ctx, 1); }

// The format is "kind:arg", such as "number:2", "fixed:0", "date:yyyy/MM/dd" or "bool:Yes|No"; an
// unknown kind falls back to printing by the value's type.
QString formatValue(const QVariant &value, const QString &format, bool hideZero)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString kind = format.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    const QString arg = format.section(QLatin1Char(':'), 1);
    bool ok = false;
    const bool numeric = value.typeId() != QMetaType::QString && value.typeId() != QMetaType::Bool
                         && value.typeId() != QMetaType::QDate && value.typeId() != QMetaType::QDateTime;
    // Text is read as a number only when the format asks for number or fixed, so hideZero blanks a
    // zero held as text only then.
    const double d = numeric || kind == QLatin1String("number") || kind == QLatin1String("fixed") ? toNumber(value, &ok) : 0;
    if (hideZero && ok && d == 0)
        return {};
    // the database's empty date prints blank
    if (isDateLike(value) && Format::isEmptyDate(value))
        return {};
    if (kind == QLatin1String("number") || kind == QLatin1String("fixed")) {
        if (!ok)
            return value.toString();
        // Decimals default to 2 and are clamped to 0..10: 1234.5 with "number:2" gives "1,234.50",
        // with "fixed:2" "1234.50".
        const int decimals = qBound(0, arg.isEmpty() ? 2 : arg.toInt(), 10);
        QString text = numberLocale().toString(d, 'f', decimals);
        if (kind == QLatin1String("fixed"))
            text.remove(numberLocale().groupSeparator());
        return text;
    }
    if (kind == QLatin1String("date") || kind == QLatin1String("datetime")) {
        const auto dt = asDateTime(value);
        if (!dt)
            return value.toString();
        const QString pattern =
            arg.isEmpty() ? (kind == QLatin1String("date") ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                          : arg;
        return dt->toString(pattern);
    }
    if (kind == QLatin1String("bool")) {
        const QStringList words = arg.split(QLatin1Char('|'));
        // Without words given, true prints 是 and false 否; a missing second word also falls back to
        // 否.
        return truthy(value) ? words.value(0, QStringLiteral("是")) : words.value(1, QStringLiteral("否"));
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Format::dateTimeText(value.toDateTime());
    case QMetaType::QString:
        return value.toString();
    default:
        if (!ok)
            return value.toString();
        // Whole numbers below 1e15 print without decimals (3.0 gives "3"); others use 15
        // significant digits, so 0.1 + 0.2 prints "0.3".
        if (d == std::trunc(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
}

// "[[" is a literal "["; any other "[" opens an expression that ends at its matching "]". "Total
// [a+b]!" gives the parts "Total ", the expression a+b and "!". Errors carry positions in the
// whole text.
TextTemplate TextTemplate::parse(const QString &text, QList<ParseError> *errors)
{
    TextTemplate t;
    QString literal;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('[')) {
            literal += c;
            continue;
        }
        if (i + 1 < n && text.at(i + 1) == QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // the hole runs to its matching ']', strings and brackets inside it skipped
        int depth = 0, j = i + 1;
        QChar quote;
        for (; j < n; ++j) {
            const QChar d = text.at(j);
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
                continue;
            }
            if (d == QLatin1Char('\'') || d == QLatin1Char('"'))
                quote = d;
            else if (d == QLatin1Char('['))
                ++depth;
            else if (d == QLatin1Char(']')) {
                if (depth == 0)
                    break;
                --depth;
            }
        }
        // With no closing "]" the rest of the text, from the "[" on, is kept as literal and an
        // error is recorded.
        if (j >= n) {
            if (errors)
                errors->append({QStringLiteral("缺少“]”"), i});
            literal += text.mid(i);
            break;
        }
        if (!literal.isEmpty()) {
            t.parts.append({literal, nullptr, {}});
            literal.clear();
        }
        const QString source = text.mid(i + 1, j - i - 1);
        ParseError e;
        // The offset i + 1 makes the parser's positions count from the start of the whole text.
        NodePtr node = Parser(source, i + 1).parse(&e);
        if (!node) {
            if (errors)
                errors->append(e);
            // an expression that cannot be read prints as it stands
            t.parts.append({text.mid(i, j - i + 1), nullptr, {}});
        } else {
            // The source text is kept beside the tree.
            t.parts.append({{}, node, source});
        }
        i = j;
    }
    if (!literal.isEmpty())
        t.parts.append({literal, nullptr, {}});
    return t;
}

bool TextTemplate::isConstant() const
{
    for (const Part &p : parts)
        if (p.expr)
            return false;
    return true;
}

bool TextTemplate::references(const QString &identifier) const
{
    for (const Part &p : parts)
        if (p.expr && Rpt::references(p.expr, identifier))
            return true;
    return false;
}

// Every expression is printed with the same format and hideZero; literal parts are copied
// unchanged.
QString TextTemplate::evaluate(Context &ctx, const QString &format, bool hideZero) const
{
    QString out;
    for (const Part &p : parts)
        out += p.expr ? formatValue(Rpt::evaluate(*p.expr, ctx), format, hideZero) : p.literal;
    return out;
}

} // namespace Rpt
