#!/usr/bin/env python3
"""Writes the default report templates, qr/<name>.fr3, from the tables below.

Run it after changing a table and commit the files it writes:
    python3 scripts/make-templates.py [OUTDIR]

All geometry is in millimetres. The field names are the columns of the
statements the windows bind ("frxDM", "frxDD") and of the main window's
customer list and detail queries ("frxMain", "frxDetail1".."frxDetail9").
"""
import os
import sys
from xml.sax.saxutils import escape, quoteattr

CELL = "宋体,9"
HEAD = "黑体,9"
TITLE = "黑体,16,b"
COMPANY = "宋体,11"
HEAD_FILL = "#eeeeee"
DATE = "date:yyyy-MM-dd"
MONEY = "number:2"


# --------------------------------------------------------------- XML pieces

def num(v):
    v = round(v, 2)
    return str(int(v)) if v == int(v) else ("%.2f" % v).rstrip("0")


def el(tag, attrs, children=None, text=None, indent=0):
    pad = " " * indent
    a = "".join(" %s=%s" % (k, quoteattr(str(v))) for k, v in attrs if v not in (None, "", False))
    if children:
        inner = "\n".join(children)
        return "%s<%s%s>\n%s\n%s</%s>" % (pad, tag, a, inner, pad, tag)
    if text:
        return "%s<%s%s>%s</%s>" % (pad, tag, a, escape(text), tag)
    return "%s<%s%s/>" % (pad, tag, a)


def text(x, y, w, h, content, font=None, align=None, frame=None, fill=None, fmt=None, stretch=False,
         wrap=None, name=None, color=None, frame_color=None, hide_zero=False):
    return ("text", [("name", name), ("x", num(x) if x else None), ("y", num(y) if y else None),
                     ("w", num(w)), ("h", num(h)), ("font", font), ("align", align), ("frame", frame),
                     ("frameColor", frame_color), ("fill", fill), ("color", color), ("wrap", wrap),
                     ("stretch", "true" if stretch else None), ("hideZero", "true" if hide_zero else None),
                     ("format", fmt)], content)


def line(x1, y1, x2, y2, width=None):
    return ("line", [("x", num(x1) if x1 else None), ("y", num(y1) if y1 else None), ("w", num(x2 - x1)),
                     ("h", num(y2 - y1) if y2 != y1 else None), ("frameWidth", num(width) if width else None)], "")


def band(tag, height, objects, repeat=False, keep=False, indent=2):
    kids = [el(o[0], o[1], text=o[2], indent=indent + 1) for o in objects]
    return el(tag, [("height", num(height)), ("repeatOnNewPage", "true" if repeat else None),
                    ("keepWithData", "true" if keep else None)], kids or None, indent=indent)


class Data:
    def __init__(self, name, dataset, header=None, row=None, footer=None, children=(), relation=None,
                 rows_per_page=None, pad=False, if_empty=False, new_page=False, columns=None, column_gap=None):
        self.name, self.dataset = name, dataset
        self.columns, self.column_gap = columns, column_gap
        self.header, self.row, self.footer = header, row, footer
        self.children = list(children)
        self.relation, self.rows_per_page, self.pad = relation, rows_per_page, pad
        self.if_empty, self.new_page = if_empty, new_page

    def xml(self, indent=2):
        kids = []
        if self.header:
            kids.append(band("header", *self.header, indent=indent + 1))
        if self.row:
            kids.append(band("row", *self.row, indent=indent + 1))
        kids += [c.xml(indent + 1) for c in self.children]
        if self.footer:
            kids.append(band("footer", *self.footer, indent=indent + 1))
        return el("data", [("name", self.name), ("dataset", self.dataset), ("relation", self.relation),
                           ("rowsPerPage", self.rows_per_page), ("padRows", "true" if self.pad else None),
                           ("printIfEmpty", "true" if self.if_empty else None),
                           ("startNewPage", "true" if self.new_page else None), ("columns", self.columns),
                           ("columnGap", self.column_gap)], kids, indent=indent)


class Page:
    """Paper, margins and bands. Bands are (height, [objects], repeat, keep)."""

    def __init__(self, paper="A4", landscape=False, size=None, margins=(10, 10, 10, 10)):
        self.paper, self.landscape, self.size, self.margins = paper, landscape, size, margins
        self.title = self.header = self.footer = self.summary = None
        self.data = []

    @property
    def width(self):
        w, h = self.size or (210, 297)
        return (h if self.landscape else w) - self.margins[0] - self.margins[2]

    @property
    def height(self):
        w, h = self.size or (210, 297)
        return (w if self.landscape else h) - self.margins[1] - self.margins[3]

    def xml(self):
        attrs = [("paper", None if self.paper == "A4" else self.paper)]
        if self.size:
            attrs += [("width", num(self.size[0])), ("height", num(self.size[1]))]
        attrs += [("orientation", "landscape" if self.landscape else None),
                  ("margins", " ".join(num(m) for m in self.margins) if self.margins != (10, 10, 10, 10) else None)]
        kids = []
        if self.title:
            kids.append(band("reportTitle", *self.title))
        if self.header:
            kids.append(band("pageHeader", *self.header))
        kids += [d.xml() for d in self.data]
        if self.summary:
            kids.append(band("summary", *self.summary))
        if self.footer:
            kids.append(band("pageFooter", *self.footer))
        return el("page", attrs, kids, indent=1)


def report(title, page):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            + el("report", [("version", "1"), ("title", title)], [page.xml()]) + "\n")


# --------------------------------------------------------------- columns

class Col:
    """A printed column: its title, the value (a field of the band's dataset or
    an [expression]), its width before fitting, and how it prints. Text
    columns wrap and make their row taller; codes, numbers and dates keep to
    one line, so they get the width they need."""

    def __init__(self, title, value, w, align=None, fmt=None, total=None, stretch=True):
        self.title, self.value, self.w = title, value, w
        self.align, self.fmt, self.total, self.stretch = align, fmt, total, stretch
        self.x = 0

    def expr(self, ds):
        return self.value if self.value.startswith("[") else '[%s."%s"]' % (ds, self.value)

    def total_expr(self, ds):
        # the total of this column: True sums the field, a text is its own expression
        if self.total is True:
            return 'SUM(%s."%s")' % (ds, self.value)
        return self.total


def number(title, field, w, fmt=MONEY, total=True):
    return Col(title, field, w, "right", fmt, total, stretch=False)


def date(title, field, w=20):
    return Col(title, field, w, "center", DATE, stretch=False)


def code(title, field, w, align=None):
    return Col(title, field, w, align, stretch=False)


def seq(w=9):
    return Col("序号", "[Line]", w, "center", stretch=False)


def fit(cols, width, x0=0.0):
    """Scales the widths to fill WIDTH exactly and sets each column's x."""
    scale = width / sum(c.w for c in cols)
    x = x0
    for i, c in enumerate(cols):
        c.w = round(c.w * scale, 1) if i < len(cols) - 1 else round(width + x0 - x, 1)
        c.x = round(x, 1)
        x += c.w
    return cols


def header_band(cols, height=7, extra=(), repeat=True, keep=True, top=0.0):
    objs = list(extra)
    for c in cols:
        objs.append(text(c.x, top, c.w, height, c.title, font=HEAD, align="center", frame="all", fill=HEAD_FILL))
    return (top + height, objs, repeat, keep)


def row_band(cols, ds, height=6, fixed=False):
    """A framed row; FIXED keeps every cell to one line (bill forms)."""
    objs = []
    for c in cols:
        grows = c.stretch and not fixed
        objs.append(text(c.x, 0, c.w, height, c.expr(ds), font=CELL, align=c.align, frame="all", fmt=c.fmt,
                         stretch=grows, wrap=None if grows else "none"))
    return (height, objs)


def total_cells(cols, ds, label, y, height, sums):
    """Framed cells under the columns: LABEL across the columns before the
    first total, then each column's total (or a blank cell)."""
    objs = []
    first = next((i for i, c in enumerate(cols) if c.total), len(cols))
    if first == 0:
        first = 1
    label_w = sum(c.w for c in cols[:first])
    objs.append(text(cols[0].x, y, label_w, height, label, font=HEAD, align="center", frame="all"))
    blank_x, blank_w = None, 0
    for c in cols[first:]:
        if c.total:
            if blank_x is not None:
                objs.append(text(blank_x, y, blank_w, height, "", frame="all"))
                blank_x, blank_w = None, 0
            objs.append(text(c.x, y, c.w, height, "[%s]" % sums(c), font=HEAD, align="right", frame="all", fmt=c.fmt))
        else:
            if blank_x is None:
                blank_x = c.x
            blank_w += c.w
    if blank_x is not None:
        objs.append(text(blank_x, y, blank_w, height, "", frame="all"))
    return objs


def footer_band(cols, ds, unit="条", height=6.5):
    label = "合  计（共 [COUNT()] %s）" % unit
    return (height, total_cells(cols, ds, label, 0, height, lambda c: c.total_expr(ds)))


def has_totals(cols):
    return any(c.total for c in cols)


def page_numbers(y, width, h=5):
    return text(0, y, width, h, "第 [Page] 页 共 [TotalPages] 页", font="宋体,9", align="center")


def list_footer(cols, ds, width):
    """The page's foot: this page's subtotal under the amount columns, and
    the page numbers."""
    if has_totals(cols):
        objs = total_cells(cols, ds, "本页小计", 0, 6, lambda c: c.total_expr(ds))
        objs.append(page_numbers(7.5, width))
        return (12.5, objs)
    return (7, [page_numbers(2, width)])


def list_header(title, width, memo_date=True, left=None):
    """Company name, title, then on one line the window's date range (or
    LEFT, a line of the report's own) and the print date."""
    objs = [text(0, 0, width, 6, "[CompanyName]", font=COMPANY, align="center"),
            text(0, 6, width, 9, title, font=TITLE, align="center", name="Title")]
    y = 16
    if memo_date:
        objs.append(text(0, y, width * 0.6, 5, "统计日期：", font="宋体,9", name="MemoDate"))
    elif left:
        objs.append(text(0, y, width * 0.78, 5, left, font="宋体,9.5", wrap="none"))
    objs.append(text(width * 0.78, y, width * 0.22, 5, "打印日期：[Date]", font="宋体,9", align="right", fmt=DATE))
    return (y + 6.5, objs)


def list_report(title, cols, ds="frxDM", landscape=False, memo_date=True, unit="条", lines=(), if_empty=False,
                name="List"):
    page = Page(landscape=landscape)
    fit(cols, page.width)
    page.header = list_header(title, page.width, memo_date, lines)
    page.data.append(Data(name, ds, header=header_band(cols), row=row_band(cols, ds),
                          footer=footer_band(cols, ds, unit), if_empty=if_empty))
    page.footer = list_footer(cols, ds, page.width)
    return report(title, page)


# --------------------------------------------------------------- the lists

def activity_cols(statistics):
    cols = [seq(), date("联系日期", "F_date"), code("客户编号", "F_code", 22), Col("客户名称", "F_name", 44)]
    if statistics:
        cols += [Col("客户类型", "F_type", 16), Col("城市", "F_city", 16)]
    cols += [Col("业务员", "c_empName", 14), Col("联系主题", "F_caption", 22 if statistics else 24),
             Col("跟进人", "F_empName", 14), Col("洽谈方式", "F_mode", 16),
             Col("活动描述", "F_mem", 50 if statistics else 60), Col("活动总结", "F_ZJmem", 26 if statistics else 40),
             Col("继续跟进", "F_IFgj", 13, "center", "bool:是|否", stretch=False)]
    return cols


def quotation_cols(statistics):
    cols = [seq(), date("报价日期", "F_date"), code("报价单号", "F_billcode", 24)]
    if statistics:
        cols += [Col("客户名称", "F_name", 42), Col("客户类型", "c_type", 16), Col("业务员", "c_empName", 14)]
    else:
        cols += [code("客户编号", "F_code", 22), Col("客户名称", "F_name", 42), code("商品编号", "F_GDcode", 14)]
    cols += [Col("商品名称", "F_GDname", 30), Col("类型", "F_type", 16), Col("规格", "F_spec", 16),
             Col("单位", "F_unit", 9, "center"), number("数量", "F_amount", 12, None), number("单价", "F_price", 19, MONEY, None),
             number("金额", "F_totalprice", 23), Col("备注", "F_mem", 28 if statistics else 24)]
    return cols


def contract_cols(statistics):
    cols = [seq(), date("合同日期", "F_date"), code("合同编号", "F_HTcode", 24), Col("合同名称", "F_HTname", 36),
            Col("客户名称", "F_name", 42)]
    if statistics:
        cols += [Col("业务员", "c_empName", 14)]
    cols += [Col("经手人", "F_empName", 14), number("合同金额", "F_HTprice", 23), number("已付金额", "F_YFprice", 23),
             Col("未付金额", '[frxDM."F_HTprice" - frxDM."F_YFprice"]', 23, "right", MONEY,
                 'SUM(frxDM."F_HTprice" - frxDM."F_YFprice")', stretch=False),
             Col("合同状态", "F_HTstatus", 15, "center"), Col("主要内容", "F_HTmem", 36 if statistics else 50)]
    return cols


def visit_cols(statistics):
    cols = [seq(), date("回访日期", "F_date"), code("客户编号", "F_code", 22), Col("客户名称", "F_name", 44)]
    if statistics:
        cols += [code("电话", "F_phone", 24), Col("省份", "F_province", 14)]
    wide = 66 if statistics else 85
    cols += [Col("回访人员", "F_empName", 15), Col("回访内容", "F_mem1", wide), Col("回访结果", "F_mem2", wide - 1)]
    return cols


def complaint_cols(statistics):
    cols = [seq(), date("投诉日期", "F_date"), code("客户编号", "F_code", 22), Col("客户名称", "F_name", 42),
            code("电话", "F_phone", 24)]
    if statistics:
        cols += [Col("省份", "F_province", 14)]
    wide = 49 if statistics else 56
    cols += [Col("接待人员", "F_EmpName", 15), Col("投诉内容", "F_mem1", wide), Col("处理结果", "F_mem2", wide),
             Col("处理人员", "F_CLempName", 15), date("处理日期", "F_CLdate")]
    return cols


def templates():
    t = {}
    t["frGoodSet"] = list_report("货品资料档案列表", [
        seq(), code("编号", "F_code", 14, "center"), Col("名称", "F_name", 36), Col("类型", "F_type", 18),
        Col("规格", "F_spec", 20), Col("单位", "F_unit", 9, "center"),
        number("零售价", "F_price1", 19, total=None), number("批发价", "F_price2", 19, total=None),
        number("单价", "F_price", 19, total=None), Col("备注", "F_memo1", 27)],
        memo_date=False, unit="种")

    t["frActivityMan"] = list_report("客户联系活动列表", activity_cols(False), landscape=True)
    t["frBaoJiaMan"] = list_report("客户商品报价信息列表", quotation_cols(False), landscape=True)
    t["frHeTongMan"] = list_report("客户合同信息列表", contract_cols(False), landscape=True)
    t["frHuiFangMan"] = list_report("客户售后回访记录列表", visit_cols(False), landscape=True)
    t["frTouSuMan"] = list_report("客户投诉反馈记录列表", complaint_cols(False), landscape=True)

    t["frLXdetailTj"] = list_report("客户联系活动统计列表", activity_cols(True), landscape=True)
    t["frBJdetailTj"] = list_report("客户商品报价统计列表", quotation_cols(True), landscape=True)
    t["frHTdetailTj"] = list_report("客户合同查询统计列表", contract_cols(True), landscape=True)
    t["frHFdetailTj"] = list_report("客户回访记录统计列表", visit_cols(True), landscape=True)
    t["frTSdetailTj"] = list_report("客户投诉反馈统计列表", complaint_cols(True), landscape=True)

    t["frOutXiaoShouDeptCX"] = list_report("客户商品销售查询统计列表", [
        seq(), code("销售单号", "F_code", 24), date("制单日期", "F_date"), Col("客户名称", "F_CLTname", 36),
        code("原始单号", "F_OLDcode", 18), Col("发货人", "F_FHemp", 13), date("发货日期", "F_FHdate"),
        Col("收货人", "F_SHemp", 13), date("收货日期", "F_SHdate"), code("收货电话", "F_SHphone", 24),
        Col("收货地址", "F_SHaddress", 40), number("金额", "F_totalPrice", 23), Col("备注", "F_memo1", 16)],
        landscape=True, unit="张销售单")

    t["frXSdetailTj"] = list_report("客户销售查询统计列表", [
        seq(), code("销售单号", "F_code", 24), date("发货日期", "F_FHdate"), Col("客户名称", "F_cltName", 38),
        code("货品编号", "F_GDcode", 14), Col("货品名称", "F_GDname", 30), Col("类型", "F_type", 16),
        Col("规格", "F_spec", 16), Col("单位", "F_unit", 9, "center"),
        number("数量", "F_amount", 12, None), number("单价", "F_price", 19, MONEY, None),
        Col("折扣", "F_rate", 10, "right", stretch=False), number("金额", "F_totalprice", 23), Col("备注", "F_memo1", 38)],
        landscape=True)

    # customer statistics: "Memo1" is the chart's title, "Memo2" the classification
    page = Page()
    cols = fit([seq(12), Col("分类", '[IIF(TRIM(frxDM."F_name") = \'\', \'（未填写）\', frxDM."F_name")]', 110, stretch=False),
                number("数量", "F_num", 40, None)], 150, 20)
    head = list_header("客户档案信息统计分析图表", page.width, memo_date=False)
    head[1][1] = text(0, 6, page.width, 9, "客户档案信息统计分析图表", font=TITLE, align="center", name="Memo1")
    page.header = head
    hb = header_band(cols)
    hb[1][1] = text(cols[1].x, 0, cols[1].w, 7, "分类", font=HEAD, align="center", frame="all", fill=HEAD_FILL,
                    name="Memo2")
    cols[2].total = True
    page.data.append(Data("Counts", "frxDM", header=hb, row=row_band(cols, "frxDM"),
                          footer=(6.5, total_cells(cols, "frxDM", "合  计（[COUNT()] 类）", 0, 6.5,
                                                   lambda c: c.total_expr("frxDM")))))
    page.footer = (7, [page_numbers(2, page.width)])
    t["frStatFx"] = report("客户档案信息统计分析", page)

    t["frAwokeFx"] = list_report("业务提醒列表", [
        seq(), date("提醒日期", "F_awokeDate"), Col("提醒时间", "F_awokeTime", 15, "center"),
        code("天数", "f_num", 12, "center"), code("客户编号", "F_code", 22), Col("客户名称", "F_name", 42),
        Col("业务员", "F_empName", 14), Col("事务主题", "F_caption", 34),
        Col("详细描述", "F_mem1", 93), Col("录入人员", "F_operName", 18)],
        landscape=True, memo_date=False)

    t["frEmpListMan"] = list_report("员工档案资料", [
        seq(), code("编号", "F_code", 12, "center"), Col("姓名", "F_name", 16), Col("性别", "F_sex", 9, "center"),
        Col("部门", "F_dept", 18), Col("职务", "F_duty", 18), Col("学历", "F_xueLI", 12, "center"),
        code("电话", "F_phone", 24), date("生日", "F_birthday"), code("身份证号", "F_SFZcode", 34),
        Col("电子信箱", "F_email", 34), Col("住址", "F_address", 40), Col("备注", "F_memo1", 31)],
        landscape=True, memo_date=False, unit="人")

    t["frCltLDrecGL"] = list_report("快速来电资料统计列表", [
        seq(), date("来电日期", "F_LDdate"), Col("客户姓名", "F_CLTname", 40),
        Col("来电类型", "F_LDtype", 18), Col("来电内容", "F_LDmem", 90), Col("处理方式", "F_CLtype", 18),
        Col("接电人员", "F_operName", 16), Col("备注", "F_mem", 66)],
        landscape=True, memo_date=False)

    t.update(bills())
    t.update(customer_reports())
    return t


# --------------------------------------------------------------- sales bills

def bill(title, paper, prices=True):
    """A sales bill: a page (or more) per bill of the day, its header repeated
    on each page, PageMaxRow lines a page padded with empty framed rows, this
    page's subtotal, and the bill's total (in capitals where prices print)."""
    a4 = paper == "A4"
    if a4:
        page = Page(margins=(15, 12, 15, 12))
        rh, info_h = 6.5, 6
    else:
        page = Page(paper="custom", size=(241, 140), margins=(8, 6, 8, 6))
        rh, info_h = 5.5, 5.5
    w = page.width
    page.header = (17 if a4 else 15.5, [
        text(0, 0, w, 8, "[CompanyName]", font="黑体,15,b" if a4 else "黑体,14,b", align="center", name="Memo34"),
        text(0, 8, w, 7 if a4 else 6.5, "销 售 出 库 单", font="黑体,13" if a4 else "黑体,12", align="center")])

    info = "宋体,9.5" if a4 else "宋体,9"
    c1, c2, c3 = w * 0.30, w * 0.27, w * 0.23
    c4 = w - c1 - c2 - c3

    def cell(x, y, cw, content, fmt=None):
        return text(x, y, cw, info_h, content, font=info, fmt=fmt, wrap="none")

    y1, y2 = info_h, 2 * info_h
    bill_row = [
        cell(0, 0, c1 + c2, '客户名称：[frxDM."F_CLTname"]'),
        cell(c1 + c2, 0, c3, '客户编号：[frxDM."F_CLTcode"]'),
        cell(c1 + c2 + c3, 0, c4, '单号：[frxDM."F_code"]'),
        cell(0, y1, c1, '发货日期：[frxDM."F_FHdate"]', DATE),
        cell(c1, y1, c2, '发货人：[frxDM."F_FHemp"]'),
        cell(c1 + c2, y1, c3, '原始单号：[frxDM."F_OLDcode"]'),
        cell(c1 + c2 + c3, y1, c4, '制单日期：[frxDM."F_date"]', DATE),
        cell(0, y2, c1, '收货人：[frxDM."F_SHemp"]'),
        cell(c1, y2, c2, '电话：[frxDM."F_SHphone"]'),
        text(c1 + c2, y2, c3 + c4, info_h, '地址：[frxDM."F_SHaddress"]', font="宋体,8.5" if not a4 else info,
             wrap="none"),
    ]
    ds = "frxDD"
    cols = [seq(10), Col("货品编号", "F_GDcode", 20), Col("货品名称", "F_GDname", 48), Col("规格", "F_spec", 26),
            Col("单位", "F_unit", 11, "center"), number("数量", "F_amount", 16, None)]
    if prices:
        cols += [number("单价", "F_price", 20, MONEY, None), Col("折扣", "F_rate", 11, "right"),
                 number("金额", "F_totalPrice", 25)]
    else:
        cols.insert(3, Col("类型", "F_type", 22))
    cols.append(Col("备注", "F_memo1", 30))
    fit(cols, w)
    next(c for c in cols if c.value == "F_amount").total = True
    total_h = 6.5 if a4 else 6
    if prices:
        label = '合计人民币（大写）：[MoneyMinToBig(SUM(frxDD."F_totalPrice"))]'
    else:
        label = "合    计"
    totals = total_cells(cols, ds, label, 0, total_h, lambda c: c.total_expr(ds))
    # the label runs under the quantity column too when it needs the room
    if prices:
        qty = next(c for c in cols if c.value == "F_amount")
        totals[0] = text(0, 0, qty.x, total_h, label, font=HEAD, frame="all")
    sign_y = total_h + 1
    sign = [text(0, sign_y, w * 0.25, 5.5, '制单人：[frxDM."F_operName"]', font=info),
            text(w * 0.25, sign_y, w * 0.25, 5.5, "发货人签字：", font=info),
            text(w * 0.5, sign_y, w * 0.25, 5.5, "收货人签字：", font=info),
            text(w * 0.75, sign_y, w * 0.25, 5.5, "收货日期：", font=info)]
    lines = Data("Lines", ds, header=header_band(cols, 7 if a4 else 6), row=row_band(cols, ds, rh, fixed=True),
                 footer=(sign_y + 5.5, totals + sign), relation="F_code=F_code", rows_per_page="[PageMaxRow]",
                 pad=True, if_empty=True)
    page.data.append(Data("Bill", "frxDM", row=(3 * info_h + 1, bill_row, True), children=[lines], new_page=True))
    sub = total_cells(cols, ds, "本页小计", 0, total_h, lambda c: c.total_expr(ds))
    page.footer = (total_h + 6, sub + [page_numbers(total_h + 1, w)])
    return report(title, page)


def bills():
    return {"frXiaoshouOutDept": bill("销售出库单", "custom"),
            "frXiaoshouOutDept1": bill("销售出库单(A4)", "A4"),
            "frXiaoshouOutDept2": bill("销售出库单(不含单价和金额)", "custom", prices=False)}


# --------------------------------------------------------------- customer reports

def customer_detail(title, ds, cols, landscape=False):
    page = Page(landscape=landscape)
    fit(cols, page.width)
    page.header = list_header(title, page.width, memo_date=False, left=(
        '客户名称：[frxMain."F_name"]　客户编号：[frxMain."F_code"]　联系人：[frxMain."F_LXRname"]'
        '　电话：[frxMain."F_phone"]　业务员：[frxMain."F_empName"]'))
    page.data.append(Data("Detail", ds, header=header_band(cols), row=row_band(cols, ds),
                          footer=footer_band(cols, ds), if_empty=True))
    page.footer = list_footer(cols, ds, page.width)
    return report(title, page)


def section(caption, ds, cols, width):
    """A part of the customer sheet: its caption over its framed list; left
    out when the customer has no such records."""
    fit(cols, width)
    cap = text(0, 3, width, 7, caption, font="黑体,11,b")
    head = header_band(cols, 6.5, extra=[cap], top=10)
    foot = footer_band(cols, ds) if has_totals(cols) else None
    return Data(ds.replace("frx", ""), ds, header=head, row=row_band(cols, ds), footer=foot)


def customer_sheet():
    page = Page()
    w = page.width
    m = 'frxMain."%s"'
    lw, vw = 22, (w - 44) / 2
    rows = [
        [("客户编号", "[%s]" % (m % "F_code")), ("客户名称", "[%s]" % (m % "F_name"))],
        [("客户类型", "[%s]" % (m % "F_type")), ("行业类别", "[%s]" % (m % "F_hangye"))],
        [("客户来源", "[%s]" % (m % "F_laiyuan")), ("业 务 员", "[%s]" % (m % "F_empName"))],
        [("国    家", "[%s]" % (m % "F_country")), ("省份城市", "[%s] [%s]" % (m % "F_province", m % "F_city"))],
        [("地    址", "[%s]" % (m % "F_address"))],
        [("邮政编码", "[%s]" % (m % "F_postcode")), ("电    话", "[%s]" % (m % "F_phone"))],
        [("传    真", "[%s]" % (m % "F_fax")), ("手    机", "[%s]" % (m % "F_movephone"))],
        [("网    址", "[%s]" % (m % "F_homepage")), ("电子信箱", "[%s]" % (m % "F_email"))],
        [("法人代表", "[%s]" % (m % "F_enrol")), ("税    号", "[%s]" % (m % "F_shuihao"))],
        [("开户银行", "[%s]" % (m % "F_khbank")), ("银行账号", "[%s]" % (m % "F_bankcode"))],
        [("主营产品", "[%s]" % (m % "F_good"))],
        [("客户需求", "[%s]" % (m % "F_xuqiu"))],
        [("主联系人", "[%s]" % (m % "F_LXRname")), ("联系电话", "[%s]" % (m % "F_LXRphone"))],
        [("部门职务", "[%s] [%s]" % (m % "F_LXRdept", m % "F_LXRduty")), ("QQ", "[%s]" % (m % "F_LXRqq"))],
        [("录入日期", "[FORMAT(%s, '%s')]" % (m % "F_editdate", DATE)),
         ("状    态", "[IIF(%s, '已停用', '正常使用')]" % (m % "F_useFlag"))],
    ]
    objs = [text(0, 0, w, 6, "[CompanyName]", font=COMPANY, align="center"),
            text(0, 6, w, 10, "客户详细资料", font="黑体,18,b", align="center", name="Title"),
            text(w * 0.6, 16, w * 0.4, 5, "打印日期：[Date]", font="宋体,9", align="right", fmt=DATE)]
    y, rh = 22, 7
    for r in rows:
        x = 0
        for i, (label, value) in enumerate(r):
            vwid = vw if len(r) == 2 else w - lw
            objs.append(text(x, y, lw, rh, label, font=HEAD, align="center", frame="all", fill=HEAD_FILL))
            objs.append(text(x + lw, y, vwid, rh, value, font=CELL, frame="all"))
            x += lw + vwid
        y += rh
    objs.append(text(0, y, lw, 14, "备    注", font=HEAD, align="center", frame="all", fill=HEAD_FILL))
    objs.append(text(lw, y, w - lw, 14, "[%s]" % (m % "F_mem"), font=CELL, align="left,top", frame="all",
                     stretch=True))
    page.title = (y + 14, objs)
    page.data = [
        section("联系人", "frxDetail2", [Col("姓名", "F_name", 16), Col("主联系人", "F_IFkey", 14, "center", "bool:是|"),
                                         Col("部门", "F_dept", 18), Col("职务", "F_duty", 18),
                                         code("办公电话", "F_officePhone", 24), code("移动电话", "F_handPhone", 22),
                                         Col("电子信箱", "F_Email", 40), Col("备注", "F_mem", 38)], w),
        section("业务活动", "frxDetail1", [date("日期", "F_date"), Col("主题", "F_caption", 28), Col("跟进人", "F_EmpName", 15),
                                          Col("洽谈方式", "F_mode", 16), Col("活动描述", "F_mem", 65),
                                          Col("活动总结", "F_ZJmem", 46)], w),
        section("商品报价", "frxDetail3", [date("报价日期", "F_date"), code("报价单号", "F_billcode", 24),
                                          Col("货品名称", "F_GDname", 63), Col("规格", "F_spec", 22),
                                          number("数量", "F_amount", 14, None), number("单价", "F_price", 22, MONEY, None),
                                          number("金额", "F_totalprice", 26)], w),
        section("合同管理", "frxDetail4", [date("签订日期", "F_date"), code("合同编号", "F_HTcode", 24),
                                          Col("合同名称", "F_HTname", 64), number("合同金额", "F_HTprice", 26),
                                          number("已付金额", "F_YFprice", 26), Col("合同状态", "F_HTstatus", 16, "center"),
                                          Col("经手人", "F_empName", 16)], w),
        section("销售管理", "frxDetail5", [code("销售单号", "F_code", 24), date("发货日期", "F_FHdate"),
                                          Col("收货人", "F_SHemp", 16), Col("收货地址", "F_SHaddress", 64),
                                          number("金额", "F_totalPrice", 26), Col("备注", "F_memo1", 41)], w),
        section("售后回访", "frxDetail6", [date("回访日期", "F_date"), Col("回访人员", "F_EmpName", 16),
                                          Col("回访内容", "F_mem1", 77), Col("回访结果", "F_mem2", 77)], w),
        section("投诉反馈", "frxDetail7", [date("投诉日期", "F_date"), Col("接待人员", "F_EmpName", 16),
                                          Col("投诉内容", "F_mem1", 59), Col("处理结果", "F_mem2", 59),
                                          Col("处理人员", "F_CLempName", 16), date("处理日期", "F_CLdate")], w),
        section("客户产品", "frxDetail8", [code("编号", "F_GDcode", 14), Col("名称", "F_GDname", 62), Col("类型", "F_type", 18),
                                          Col("规格", "F_spec", 22), Col("单位", "F_unit", 10, "center"),
                                          number("单价", "F_price", 20, MONEY, None), Col("生产能力(年)", "F_BuildAmount", 24),
                                          Col("年进货量", "F_EnterAmount", 20)], w),
        section("事务提醒", "frxDetail9", [date("提醒日期", "F_AwokeDate"), Col("提醒时间", "F_AwokeTime", 16),
                                          Col("事务主题", "F_Caption", 40), Col("详细描述", "F_mem1", 98),
                                          Col("录入人员", "F_OperName", 18)], w),
    ]
    page.footer = (7, [text(0, 2, w / 2, 5, '[frxMain."F_name"]', font="宋体,9"), page_numbers(2, w)])
    return report("客户详细资料", page)


def envelope():
    """A DL envelope (220 x 110 mm): six postcode boxes, the address, the
    customer and the contact, the sender at the foot."""
    page = Page(paper="custom", size=(220, 110), margins=(0, 0, 0, 0))
    objs = []
    for k in range(6):
        objs.append(text(12 + k * 10, 10, 8, 10, '[MID(TRIM(frxMain."F_postcode"), %d, 1)]' % (k + 1),
                         font="黑体,14", align="center", frame="all", frame_color="#cc0000"))
    objs.append(text(178, 8, 30, 32, "贴\n邮\n票\n处", font="宋体,9", align="center", frame="all",
                     frame_color="#cc0000", color="#cc0000"))
    objs.append(text(24, 30, 150, 14, '[frxMain."F_address"]', font="宋体,13", align="left,middle"))
    objs.append(text(20, 50, 180, 12, '[frxMain."F_name"]', font="黑体,18,b", align="center"))
    objs.append(text(20, 63, 180, 9,
                     '[IIF(TRIM(frxMain."F_LXRname") = \'\', \'\', TRIM(frxMain."F_LXRname") + \'  \' + '
                     'TRIM(frxMain."F_LXRduty") + \'  收\')]', font="宋体,14", align="center"))
    objs.append(line(100, 88, 208, 88, 0.3))
    objs.append(text(100, 89, 108, 7, "寄件单位：[CompanyName]", font="宋体,10", align="right"))
    page.title = (110, objs)
    return report("客户信封", page)


def labels():
    """An A4 sheet of address labels, 99.1 x 38.1 mm, two across and seven
    down, 2.5 mm between the columns (the common L7163 sheet)."""
    page = Page(margins=(4.65, 15.15, 4.65, 15.15))
    lw, lh = 99.1, 38.1
    objs = [text(0, 0, lw, lh, "", frame="all", frame_color="#c8c8c8"),
            text(5, 3, 60, 6, '邮编：[frxMain."F_postcode"]', font="宋体,10"),
            text(5, 9.5, lw - 10, 11, '[frxMain."F_address"]', font="宋体,10", align="left,top"),
            text(5, 21, lw - 10, 8, '[frxMain."F_name"]', font="黑体,12,b", wrap="none"),
            text(5, 29.5, lw - 10, 6, '[frxMain."F_LXRname"] 收', font="宋体,10.5", align="right")]
    page.data.append(Data("Labels", "frxMain", row=(lh, objs), columns="2", column_gap="2.5"))
    return report("客户信封标签", page)


def customer_reports():
    t = {"frCltXianqing": customer_sheet()}
    t["frCltDetail1"] = customer_detail("客户业务活动记录", "frxDetail1", [
        seq(), date("日期", "F_date"), Col("主题", "F_caption", 24), Col("跟进人", "F_EmpName", 14),
        Col("洽谈方式", "F_mode", 16), Col("活动描述", "F_mem", 52), Col("活动总结", "F_ZJmem", 42),
        Col("再次跟进", "F_IFgj", 13, "center", "bool:是|否", stretch=False)])
    t["frCltDetail2"] = customer_detail("客户商品报价记录", "frxDetail3", [
        seq(), date("报价日期", "F_date"), code("报价单号", "F_billcode", 24), code("货品编号", "F_GDcode", 14),
        Col("货品名称", "F_GDname", 34), Col("类型", "F_type", 16), Col("规格", "F_spec", 18),
        Col("单位", "F_unit", 9, "center"), number("数量", "F_amount", 12, None), number("单价", "F_price", 19, MONEY, None),
        number("金额", "F_totalprice", 23), Col("备注", "F_mem", 62), Col("录入人员", "F_OperName", 18)],
        landscape=True)
    t["frCltDetail3"] = customer_detail("客户合同管理记录", "frxDetail4", [
        seq(), date("签订日期", "F_date"), code("合同编号", "F_HTcode", 24), Col("合同名称", "F_HTname", 40),
        Col("经手人", "F_empName", 14), number("合同金额", "F_HTprice", 23), number("已付金额", "F_YFprice", 23),
        Col("未付金额", '[frxDetail4."F_HTprice" - frxDetail4."F_YFprice"]', 23, "right", MONEY,
            'SUM(frxDetail4."F_HTprice" - frxDetail4."F_YFprice")', stretch=False),
        Col("合同状态", "F_HTstatus", 15, "center"), Col("主要内容", "F_HTmem", 50), Col("备注", "F_mem", 38)],
        landscape=True)
    t["frCltDetail4"] = customer_detail("客户销售管理记录", "frxDetail5", [
        seq(), code("销售单号", "F_code", 24), code("原始单号", "F_OLDcode", 20), Col("发货人", "F_FHemp", 13),
        date("发货日期", "F_FHdate"), Col("收货人", "F_SHemp", 13), date("收货日期", "F_SHdate"),
        code("收货电话", "F_SHphone", 24), Col("收货地址", "F_SHaddress", 56), number("金额", "F_totalPrice", 23),
        Col("备注", "F_memo1", 38), Col("制单人", "F_operName", 18)],
        landscape=True)
    t["frCltDetail5"] = customer_detail("客户售后回访记录", "frxDetail6", [
        seq(), date("回访日期", "F_date"), Col("回访人员", "F_EmpName", 15), Col("回访内容", "F_mem1", 73),
        Col("回访结果", "F_mem2", 73)])
    t["frCltDetail6"] = customer_detail("客户投诉反馈记录", "frxDetail7", [
        seq(), date("投诉日期", "F_date"), Col("接待人员", "F_EmpName", 15), Col("投诉内容", "F_mem1", 55),
        Col("处理结果", "F_mem2", 56), Col("处理人员", "F_CLempName", 15), date("处理日期", "F_CLdate")])
    t["frCltList"] = list_report("客户统计列表", [
        seq(), code("客户编号", "F_code", 22), Col("客户名称", "F_name", 46), Col("客户类型", "F_type", 16),
        Col("客户来源", "F_laiyuan", 16), Col("省份", "F_province", 14), Col("城市", "F_city", 16),
        Col("地址", "F_address", 66), code("邮编", "F_postcode", 12, "center"), code("电话", "F_phone", 24),
        Col("主联系人", "F_LXRname", 15), Col("业务员", "F_empName", 15)],
        ds="frxMain", landscape=True, memo_date=False, unit="个客户", name="Customers")
    t["frCltXingFeng"] = envelope()
    t["frCltBiaoqian"] = labels()
    return t


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "qr")
    os.makedirs(out, exist_ok=True)
    for name, xml in sorted(templates().items()):
        path = os.path.join(out, name + ".fr3")
        with open(path + ".tmp", "w", encoding="utf-8", newline="\n") as f:
            f.write(xml)
        os.replace(path + ".tmp", path)
    print("%d templates written to %s" % (len(templates()), out))


if __name__ == "__main__":
    main()
