/*
 * Fills a freshly created schema with demo rows that depend only on the seed, the customer count
 * and the chosen day: one generator drives every choice, so the same inputs always give the same
 * rows. generate() runs everything inside one transaction, in this order: it reads the code lists
 * and industry leaves, sets the indexes aside, writes the employees, the goods, then each customer
 * with its related records, rebuilds the indexes and commits. The word tables are converted to
 * UTF-8 once by utf8Tables(), and each customer's values are built in fixed-size buffers (Utf8<N>)
 * before they go to the BatchInserters. The order in which values are drawn is part of the output,
 * so reordering any draw changes the data.
 */
#include "DemoData.h"

#include "app/SearchIndex.h"

#include "BatchInserter.h"
#include "platform/Database.h"
#include "platform/Format.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <cstring>
#include <vector>

namespace {
// A city of the address tables. Its area code starts telephone and fax numbers. The first two
// characters of its postcode start an employee identity number, and the first four go into a
// customer's credit code.
struct City
{
    const char16_t *name;
    const char16_t *areaCode;
    const char16_t *postcode;
};

struct Province
{
    const char16_t *name;        // as in the province code list
    // Empty for the cities that are provinces, so those addresses begin directly with the city
    // name.
    const char16_t *addressHead; // how an address starts ("" for the cities that are provinces)
    // How many times the province's index goes into provinceDraw. The weights add up to 93, so for
    // customers a province of weight 12 is drawn with odds 12 in 93 and one of weight 1 with odds
    // 1 in 93. Employees ignore the weight and draw a province uniformly.
    int weight;
    QList<City> cities;
};

// Built on first call and kept for the life of the program, so the City and Province references
// handed out stay valid.
const QList<Province> &provinces()
{
    // clang-format off
    static const QList<Province> list = {
        {u"北京", u"", 8, {{u"北京市", u"010", u"100000"}}},
        {u"上海", u"", 8, {{u"上海市", u"021", u"200000"}}},
        {u"天津", u"", 3, {{u"天津市", u"022", u"300000"}}},
        {u"重庆", u"", 3, {{u"重庆市", u"023", u"400000"}}},
        {u"广东", u"广东省", 12, {{u"广州市", u"020", u"510000"}, {u"深圳市", u"0755", u"518000"}, {u"东莞市", u"0769", u"523000"}, {u"佛山市", u"0757", u"528000"}, {u"珠海市", u"0756", u"519000"}}},
        {u"江苏", u"江苏省", 10, {{u"南京市", u"025", u"210000"}, {u"苏州市", u"0512", u"215000"}, {u"无锡市", u"0510", u"214000"}, {u"常州市", u"0519", u"213000"}}},
        {u"浙江", u"浙江省", 10, {{u"杭州市", u"0571", u"310000"}, {u"宁波市", u"0574", u"315000"}, {u"温州市", u"0577", u"325000"}, {u"绍兴市", u"0575", u"312000"}}},
        {u"山东", u"山东省", 6, {{u"济南市", u"0531", u"250000"}, {u"青岛市", u"0532", u"266000"}, {u"烟台市", u"0535", u"264000"}}},
        {u"福建", u"福建省", 5, {{u"福州市", u"0591", u"350000"}, {u"厦门市", u"0592", u"361000"}, {u"泉州市", u"0595", u"362000"}}},
        {u"四川", u"四川省", 4, {{u"成都市", u"028", u"610000"}, {u"绵阳市", u"0816", u"621000"}}},
        {u"湖北", u"湖北省", 4, {{u"武汉市", u"027", u"430000"}, {u"宜昌市", u"0717", u"443000"}}},
        {u"湖南", u"湖南省", 3, {{u"长沙市", u"0731", u"410000"}, {u"株洲市", u"0731", u"412000"}}},
        {u"河南", u"河南省", 3, {{u"郑州市", u"0371", u"450000"}, {u"洛阳市", u"0379", u"471000"}}},
        {u"河北", u"河北省", 2, {{u"石家庄市", u"0311", u"050000"}, {u"唐山市", u"0315", u"063000"}}},
        {u"安徽", u"安徽省", 3, {{u"合肥市", u"0551", u"230000"}, {u"芜湖市", u"0553", u"241000"}}},
        {u"辽宁", u"辽宁省", 2, {{u"沈阳市", u"024", u"110000"}, {u"大连市", u"0411", u"116000"}}},
        {u"陕西", u"陕西省", 2, {{u"西安市", u"029", u"710000"}}},
        {u"江西", u"江西省", 1, {{u"南昌市", u"0791", u"330000"}}},
        {u"广西", u"广西壮族自治区", 1, {{u"南宁市", u"0771", u"530000"}}},
        {u"云南", u"云南省", 1, {{u"昆明市", u"0871", u"650000"}}},
        {u"吉林", u"吉林省", 1, {{u"长春市", u"0431", u"130000"}}},
        {u"黑龙江", u"黑龙江省", 1, {{u"哈尔滨市", u"0451", u"150000"}}},
    };
    // clang-format on
    return list;
}

struct Brand
{
    const char16_t *name;
    // Plain ASCII kept as a view of the literal. It forms the customer's domain, web and mail
    // addresses and the wx_ text. Two brands share one spelling, but the domain also carries the
    // customer ID, so domains never collide.
    const char *pinyin;
};

const QList<Brand> &brands()
{
    // clang-format off
    static const QList<Brand> list = {
        {u"恒达", "hengda"}, {u"华信", "huaxin"}, {u"金源", "jinyuan"}, {u"宏图", "hongtu"}, {u"鑫盛", "xinsheng"},
        {u"博远", "boyuan"}, {u"瑞丰", "ruifeng"}, {u"中科", "zhongke"}, {u"天成", "tiancheng"}, {u"永利", "yongli"},
        {u"东方", "dongfang"}, {u"联创", "lianchuang"}, {u"汇通", "huitong"}, {u"卓越", "zhuoyue"}, {u"嘉禾", "jiahe"},
        {u"安捷", "anjie"}, {u"佳美", "jiamei"}, {u"正泰", "zhengtai"}, {u"国信", "guoxin"}, {u"新元", "xinyuan"},
        {u"长城", "changcheng"}, {u"万通", "wantong"}, {u"金桥", "jinqiao"}, {u"海纳", "haina"}, {u"伟业", "weiye"},
        {u"启明", "qiming"}, {u"同创", "tongchuang"}, {u"富华", "fuhua"}, {u"信达", "xinda"}, {u"远航", "yuanhang"},
        {u"明辉", "minghui"}, {u"泰和", "taihe"}, {u"盛世", "shengshi"}, {u"华阳", "huayang"}, {u"德信", "dexin"},
        {u"新锐", "xinrui"}, {u"晨光", "chenguang"}, {u"凯达", "kaida"}, {u"百川", "baichuan"}, {u"宝丰", "baofeng"},
        {u"兴业", "xingye"}, {u"润发", "runfa"}, {u"天诚", "tiancheng"}, {u"众合", "zhonghe"}, {u"光明", "guangming"},
        {u"精诚", "jingcheng"}, {u"和泰", "hetai"}, {u"弘毅", "hongyi"}, {u"立信", "lixin"}, {u"广源", "guangyuan"},
    };
    // clang-format on
    return list;
}

// leaf is compared with the names of the industry-tree leaves read from t_treecode. When they
// match, words go into the company name and product names, and products give the F_good text.
// Leaves without a match fall back to fixed words.
struct Industry
{
    const char16_t *leaf;
    QList<const char16_t *> words;
    QList<const char16_t *> products;
};

const QList<Industry> &industries()
{
    // clang-format off
    static const QList<Industry> list = {
        {u"电子设备", {u"电子科技", u"光电科技", u"电子"}, {u"电子元器件、电路板", u"工控主板、传感器", u"LED显示屏"}},
        {u"机械设备", {u"机械制造", u"精密机械", u"重工"}, {u"数控机床、传动设备", u"包装机械", u"液压设备"}},
        {u"化工材料", {u"化工", u"新材料", u"精细化工"}, {u"工业涂料、树脂", u"塑料粒子", u"胶粘剂"}},
        {u"纺织服装", {u"纺织", u"服饰", u"制衣"}, {u"棉纺面料", u"职业工装", u"针织成衣"}},
        {u"软件开发", {u"软件", u"信息技术", u"网络科技"}, {u"管理软件、定制开发", u"移动应用开发", u"数据分析平台"}},
        {u"系统集成", {u"系统集成", u"智能科技", u"信息工程"}, {u"网络工程、弱电集成", u"安防监控系统", u"机房建设"}},
        {u"互联网服务", {u"网络科技", u"互联网", u"数字科技"}, {u"电商平台运营", u"云服务、网站建设", u"网络推广"}},
        {u"商贸公司", {u"商贸", u"贸易", u"进出口"}, {u"办公用品、日用百货", u"五金建材", u"电子产品批发"}},
        {u"连锁超市", {u"超市", u"商业连锁", u"百货"}, {u"日用百货、生鲜食品", u"粮油副食", u"家居用品"}},
        {u"建筑施工", {u"建筑工程", u"建设", u"建工"}, {u"土建施工、装饰工程", u"钢结构工程", u"市政工程"}},
        {u"房地产开发", {u"房地产开发", u"置业", u"地产"}, {u"住宅开发", u"商业地产", u"物业管理"}},
        {u"金融保险", {u"投资", u"金融服务", u"保险代理"}, {u"理财产品", u"保险服务", u"融资租赁"}},
        {u"教育培训", {u"教育科技", u"培训", u"文化传播"}, {u"职业培训、在线课程", u"企业内训", u"教学设备"}},
        {u"医院", {u"医疗管理", u"健康管理", u"医疗"}, {u"医疗服务", u"体检服务", u"康复理疗"}},
        {u"医药公司", {u"医药", u"生物科技", u"药业"}, {u"药品批发、医疗器械", u"保健品", u"诊断试剂"}},
        {u"交通物流", {u"物流", u"运输", u"供应链"}, {u"仓储物流、货运代理", u"冷链运输", u"城市配送"}},
        {u"餐饮酒店", {u"餐饮管理", u"酒店管理", u"食品"}, {u"餐饮服务", u"酒店用品", u"团餐配送"}},
    };
    // clang-format on
    return list;
}

// Roads for employee, customer and contact addresses; each address adds a house number and 号.
const QList<const char16_t *> kRoads = {u"人民路", u"中山路",   u"解放路", u"建设路",   u"和平路",   u"新华路",
                                        u"长江路", u"黄河路",   u"科技路", u"创业大道", u"工业大道", u"高新路",
                                        u"滨江路", u"世纪大道", u"学府路", u"东风路",   u"迎宾大道", u"文化路"};
// Used for about half of the customer addresses, followed by a floor number and 楼.
const QList<const char16_t *> kBuildings = {u"国际大厦", u"科技大厦", u"商务中心", u"创业园", u"工业园", u"金融大厦", u"广场"};
const QList<const char16_t *> kBanks = {u"中国工商银行", u"中国建设银行", u"中国农业银行", u"中国银行",
                                        u"交通银行",     u"招商银行",     u"浦发银行",     u"兴业银行"};
const QList<const char16_t *> kBranches = {u"城南支行", u"高新支行", u"开发区支行", u"营业部", u"中山路支行", u"城东支行"};
// A customer whose industry leaf is 政府机关 is named after one of these offices instead of brand +
// word + suffix.
const QList<const char16_t *> kGovernment = {u"市场监督管理局", u"住房和城乡建设局", u"教育局",
                                             u"交通运输局",     u"卫生健康委员会",   u"工业和信息化局"};

struct Surname
{
    const char16_t *name;
    // Becomes the local part of a contact's email, followed by a number from 0 to 999.
    const char *pinyin;
};
// clang-format off
const QList<Surname> kSurnames = {
    {u"王", "wang"}, {u"李", "li"}, {u"张", "zhang"}, {u"刘", "liu"}, {u"陈", "chen"}, {u"杨", "yang"}, {u"黄", "huang"},
    {u"赵", "zhao"}, {u"吴", "wu"}, {u"周", "zhou"}, {u"徐", "xu"}, {u"孙", "sun"}, {u"马", "ma"}, {u"朱", "zhu"},
    {u"胡", "hu"}, {u"郭", "guo"}, {u"何", "he"}, {u"高", "gao"}, {u"林", "lin"}, {u"罗", "luo"}, {u"郑", "zheng"},
    {u"梁", "liang"}, {u"谢", "xie"}, {u"宋", "song"}, {u"唐", "tang"}, {u"许", "xu"}, {u"韩", "han"}, {u"冯", "feng"},
    {u"邓", "deng"}, {u"曹", "cao"}, {u"彭", "peng"}, {u"曾", "zeng"}, {u"萧", "xiao"}, {u"田", "tian"}, {u"董", "dong"},
    {u"潘", "pan"}, {u"袁", "yuan"}, {u"蔡", "cai"}, {u"蒋", "jiang"}, {u"余", "yu"}};
// clang-format on
const QString kGivenChars = QStringLiteral(
    "伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超秀兰霞平刚桂英华建国志红玉兰文斌宇浩然欣怡子涵梓轩思远晓东海燕春梅立新雪琴家豪俊凯丹婷");

const QList<const char16_t *> kHobbies = {u"篮球", u"羽毛球", u"读书", u"钓鱼", u"登山", u"摄影",
                                          u"书法", u"旅游",   u"围棋", u"茶艺", u"跑步", u"音乐"};
// This table and the ones below are picked uniformly for the free-text fields of the records a
// customer receives.
const QList<const char16_t *> kActivityNotes = {u"客户对产品功能比较满意，关注价格和交货期。",
                                                u"介绍了新产品方案，客户要求提供详细报价。",
                                                u"双方就合作方式进行了初步洽谈。",
                                                u"客户反馈上次供货质量良好，有追加采购意向。",
                                                u"客户预算尚未确定，约定下月再沟通。",
                                                u"技术人员现场演示，客户提出若干改进需求。"};
const QList<const char16_t *> kActivitySummaries = {u"有意向，待报价", u"继续跟进",     u"已确认需求",
                                                    u"暂无需求",       u"等待客户答复", u"约定再次拜访"};
const QList<const char16_t *> kVisitNotes = {u"回访产品使用情况", u"了解售后服务满意度", u"节日问候并了解新需求",
                                             u"确认设备运行状况"};
const QList<const char16_t *> kVisitResults = {u"客户满意，无其他问题", u"客户提出培训需求，已安排", u"设备运行正常",
                                               u"有新的采购计划，转业务员跟进"};
const QList<const char16_t *> kComplaints = {u"到货时间比约定晚三天", u"部分产品包装破损", u"发票信息有误", u"售后响应不及时",
                                             u"产品规格与订单不符"};
const QList<const char16_t *> kComplaintResults = {u"已补发并致歉", u"已重新开具发票", u"已安排技术人员上门处理", u"已退换货",
                                                   u"已与客户沟通达成一致"};
const QList<const char16_t *> kCallNotes = {u"咨询产品价格和供货周期", u"询问订单发货进度", u"反映设备故障需要维修",
                                            u"要求寄送产品资料", u"咨询代理合作政策"};
// Joined after an industry word (when there is one) to form the product names in t_GooDrec.
const QList<const char16_t *> kProductNames = {u"主力产品", u"配套产品", u"新品系列", u"出口型号", u"定制产品"};

struct GoodsBase
{
    const char16_t *name;
    const char16_t *type;
    const char16_t *unit;
    // Base price. Variant v costs base × (1 + 0.35v) × a factor between 0.95 and 1.05, rounded to
    // cents. For example, 工业平板电脑 variant 2 is 4800 × 1.7 = 8160 before that factor.
    double price;
    // Start of the F_spec text: the model, then 100 × (v+1) plus a multiple of ten below 100.
    // Variant 0 gives IPC-100 to IPC-190, variant 1 gives IPC-200 to IPC-290.
    const char *model;
};
// clang-format off
const QList<GoodsBase> kGoods = {
    {u"工业平板电脑", u"电子产品", u"台", 4800, "IPC"}, {u"触摸显示器", u"电子产品", u"台", 1650, "TM"},
    {u"无线路由器", u"电子产品", u"台", 320, "WR"}, {u"千兆交换机", u"电子产品", u"台", 980, "SW"},
    {u"机架式服务器", u"电子产品", u"台", 18500, "SR"}, {u"笔记本电脑", u"电子产品", u"台", 5600, "NB"},
    {u"扫码枪", u"电子产品", u"个", 260, "SC"}, {u"监控摄像头", u"电子产品", u"个", 450, "CAM"},
    {u"激光打印机", u"办公设备", u"台", 1380, "LP"}, {u"数码复印机", u"办公设备", u"台", 12800, "DC"},
    {u"投影仪", u"办公设备", u"台", 3900, "PJ"}, {u"碎纸机", u"办公设备", u"台", 680, "SH"},
    {u"考勤机", u"办公设备", u"台", 560, "KQ"}, {u"办公桌椅", u"办公设备", u"套", 1200, "BZ"},
    {u"客户管理软件", u"软件产品", u"套", 6800, "CRM"}, {u"进销存软件", u"软件产品", u"套", 3800, "JXC"},
    {u"财务软件", u"软件产品", u"套", 5200, "CW"}, {u"防病毒软件", u"软件产品", u"套", 480, "AV"},
    {u"硒鼓", u"耗材配件", u"个", 260, "XG"}, {u"墨盒", u"耗材配件", u"个", 95, "MH"},
    {u"A4复印纸", u"耗材配件", u"箱", 125, "A4"}, {u"超五类网线", u"耗材配件", u"箱", 380, "WX"},
    {u"固态硬盘", u"耗材配件", u"个", 420, "SSD"}, {u"键盘鼠标套装", u"耗材配件", u"套", 150, "KM"},
    {u"上门安装", u"技术服务", u"次", 300, "AZ"}, {u"系统维护", u"技术服务", u"年", 3600, "WH"},
    {u"技术培训", u"技术服务", u"次", 1500, "PX"}, {u"网络布线", u"技术服务", u"米", 12, "BX"},
};
// clang-format on

QString s(const char16_t *text) { return QString::fromUtf16(text); }

// Optional text left empty is written as '' (as the edit windows do), not NULL.
const QString kBlank = QStringLiteral("");

// Rounds half-way cases to the nearest even value under the default rounding mode. For example,
// round2(1234.5678) = 1234.57. round4 keeps bill totals to the four decimals they are stored with.
double round4(double v) { return std::nearbyint(v * 10000.0) / 10000.0; }
double round2(double v) { return std::nearbyint(v * 100.0) / 100.0; }

// Used by the employee rows, which are built as QString. Customer rows get the same format from
// Utf8::date.
QString dateText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// The eight birth-date digits inside an employee identity number.
QString ymd(const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")); }

// Unified social credit code: 18 characters, as printed on Chinese business licences.
constexpr QByteArrayView kCreditChars = "0123456789ABCDEFGHJKLMNPQRTUWXY";

// A short UTF-8 text built in place: a customer takes a few hundred values,
// and none of them needs the heap. Longer input is cut at the capacity; the
// demo values stay far below it.
template <int N>
class Utf8
{
public:
    Utf8() = default;
    explicit Utf8(QByteArrayView v) { add(v); }

    // Copies only as many bytes as fit. With N = 32, m_size = 30 and a 5-byte view, two bytes are
    // copied. m_size never exceeds N, so n is never negative.
    Utf8 &add(QByteArrayView v)
    {
        const int n = int(qMin(v.size(), qsizetype(N - m_size)));
        std::memcpy(m_bytes + m_size, v.data(), size_t(n));
        m_size += n;
        return *this;
    }
    template <int M>
    Utf8 &add(const Utf8<M> &other)
    {
        return add(other.view());
    }
    // Drops the character once the buffer is full.
    Utf8 &add(char c)
    {
        if (m_size < N)
            m_bytes[m_size++] = c;
        return *this;
    }
    // decimal, with leading zeros up to `width` digits
    Utf8 &number(int v, int width = 0)
    {
        char digits[12];
        int n = 0;
        // do/while so that 0 still writes one digit.
        do {
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v > 0);
        while (n < width)
            digits[n++] = '0';
        while (n > 0)
            add(digits[--n]);
        return *this;
    }
    // yyyy-MM-dd, or yyyyMMdd without separators
    Utf8 &date(const QDate &d, bool separators = true)
    {
        int y, m, day;
        d.getDate(&y, &m, &day);
        number(y, 4);
        if (separators)
            add('-');
        number(m, 2);
        if (separators)
            add('-');
        return number(day, 2);
    }

    // Only the first m_size bytes are meant; there is no terminating zero.
    QByteArrayView view() const { return QByteArrayView(m_bytes, m_size); }
    // Lets a buffer be placed directly in the brace lists passed to the inserters' add().
    operator Cell() const { return Cell(view()); }

private:
    // Left uninitialised: only the m_size bytes written are ever read. Text holds 240 bytes and
    // Short holds 32, which is about ten CJK characters at three bytes each.
    char m_bytes[N];
    int m_size = 0;
};
using Text = Utf8<240>;
using Short = Utf8<32>;

// Ten bytes, yyyy-MM-dd.
Short dateOf(const QDate &d) { return Short().date(d); }

// Length and left part as QString counts them (UTF-16 units).
int utf16Length(QByteArrayView v)
{
    // Counts lead bytes only; continuation bytes (10xxxxxx) are skipped. A lead byte of 0xF0 or
    // above starts a four-byte character, which is a surrogate pair in QString and counts 2. For
    // example, 北京 has 6 bytes and counts 2.
    int n = 0;
    for (const char c : v) {
        const auto b = uchar(c);
        if ((b & 0xC0) != 0x80)
            n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

// Stops before the lead byte whose character would pass `units`, so a character is never split.
// For example, with 北京市 and units = 2, n reaches 3 at byte 6, and the first six bytes (北京) are
// returned.
QByteArrayView utf16Left(QByteArrayView v, int units)
{
    int n = 0;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const auto b = uchar(v.at(i));
        if ((b & 0xC0) == 0x80)
            continue;
        n += b >= 0xF0 ? 2 : 1;
        if (n > units)
            return v.first(i);
    }
    return v;
}

// These overloads are used when tables are built, not per row.
QByteArray u8(const char16_t *text) { return QString::fromUtf16(text).toUtf8(); }
QList<QByteArray> u8(const QList<const char16_t *> &list)
{
    QList<QByteArray> out;
    for (const char16_t *t : list)
        out.append(u8(t));
    return out;
}
QList<QByteArray> u8(const QStringList &list)
{
    QList<QByteArray> out;
    for (const QString &t : list)
        out.append(t.toUtf8());
    return out;
}

// The tables above as UTF-8, made once: the customers are written from them
// without converting a text per row.
struct CityText
{
    // shortName is the name without a trailing 市 (北京市 gives 北京). It starts company names, bank
    // names and contract titles.
    QByteArray name, shortName, areaCode, postcode;
};
struct ProvinceText
{
    QByteArray name, addressHead;
    QList<CityText> cities;
};
struct IndustryText
{
    QList<QByteArray> words, products;
};
struct NameText
{
    QByteArray name;
    // Views the static pinyin literals, which live as long as the program.
    QByteArrayView pinyin;
};
struct Tables
{
    QList<ProvinceText> provinces;
    QList<int> provinceDraw; // province indexes, each as often as its weight
    QList<NameText> brands;
    QList<QByteArray> industryLeaves;
    QList<IndustryText> industries;
    QList<QByteArray> roads, buildings, banks, branches, government, hobbies, activityNotes, activitySummaries, visitNotes,
        visitResults, complaints, complaintResults, callNotes, productNames, suffixes, levels, credits, givenChars, mobileHeads;
    QList<NameText> surnames;
};

// Built by the lambda on first use, once for the whole program. writeCustomers and
// DemoData::mobile both read it.
const Tables &utf8Tables()
{
    static const Tables t = [] {
        Tables t;
        for (int i = 0; i < provinces().size(); ++i) {
            const Province &p = provinces().at(i);
            ProvinceText pt{u8(p.name), u8(p.addressHead), {}};
            for (const City &c : p.cities) {
                const QString name = s(c.name);
                const QString shortName = name.endsWith(QStringLiteral("市")) ? name.chopped(1) : name;
                pt.cities.append({name.toUtf8(), shortName.toUtf8(), u8(c.areaCode), u8(c.postcode)});
            }
            t.provinces.append(pt);
            // For example, 广东 has weight 12, so index 4 is appended twelve times.
            for (int w = 0; w < p.weight; ++w)
                t.provinceDraw.append(i);
        }
        for (const Brand &b : brands())
            t.brands.append({u8(b.name), QByteArrayView(b.pinyin)});
        for (const Industry &ind : industries()) {
            t.industryLeaves.append(u8(ind.leaf));
            t.industries.append({u8(ind.words), u8(ind.products)});
        }
        t.roads = u8(kRoads);
        t.buildings = u8(kBuildings);
        t.banks = u8(kBanks);
        t.branches = u8(kBranches);
        t.government = u8(kGovernment);
        t.hobbies = u8(kHobbies);
        t.activityNotes = u8(kActivityNotes);
        t.activitySummaries = u8(kActivitySummaries);
        t.visitNotes = u8(kVisitNotes);
        t.visitResults = u8(kVisitResults);
        t.complaints = u8(kComplaints);
        t.complaintResults = u8(kComplaintResults);
        t.callNotes = u8(kCallNotes);
        t.productNames = u8(kProductNames);
        // Repeats weight the draw: 有限公司 takes 5 of the 8 entries, so it is drawn 62.5% of the
        // time.
        t.suffixes = u8(
            {u"有限公司", u"有限公司", u"有限公司", u"有限公司", u"有限公司", u"股份有限公司", u"集团有限公司", u"有限责任公司"});
        // A is drawn in 1 of 6 cases, B in 2, C in 2, D in 1. The credit ratings below are
        // weighted the same way.
        t.levels = u8({u"A级", u"B级", u"B级", u"C级", u"C级", u"D级"});
        t.credits = {"AAA", "AA", "AA", "A", "A", "BBB"};
        for (const Surname &sur : kSurnames)
            t.surnames.append({u8(sur.name), QByteArrayView(sur.pinyin)});
        // One entry per QChar of the string. Characters that appear more than once in it, such as
        // 秀 and 英, are drawn more often.
        for (const QChar c : kGivenChars)
            t.givenChars.append(QString(c).toUtf8());
        // Three-digit prefixes; each mobile number adds eight drawn digits, giving eleven.
        t.mobileHeads = {"130", "133", "135", "136", "138", "139", "150", "151", "158", "159", "177", "186", "188", "189"};
        return t;
    }();
    return t;
}
} // namespace

DemoData::DemoData(const QSqlDatabase &db, Options options) : m_db(db), m_options(std::move(options))
{
    // An invalid (unset) date means today. That makes the data depend on the day of the run unless
    // Options.today is given.
    if (!m_options.today.isValid())
        m_options.today = QDate::currentDate();
    // xoshiro128** seeded through splitmix32: the same numbers on every platform
    quint32 x = m_options.seed;
    // Each of the four state words comes from the next step of one running sum, so the whole state
    // follows from the seed alone.
    for (quint32 &st : m_state) {
        x += 0x9E3779B9u;
        quint32 z = x;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        st = z ^ (z >> 16);
    }
    // An all-zero state would stay zero and yield only zeros; one set bit avoids that.
    if (!(m_state[0] | m_state[1] | m_state[2] | m_state[3]))
        m_state[0] = 1;
}

DemoData::~DemoData() = default;

quint32 DemoData::next()
{
    auto rotl = [](quint32 v, int k) { return (v << k) | (v >> (32 - k)); };
    // The output is taken from state[1] as it was before this step updates the state.
    const quint32 result = rotl(m_state[1] * 5, 7) * 9;
    const quint32 t = m_state[1] << 9;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotl(m_state[3], 11);
    return result;
}

// Multiply-high instead of a modulo. For n = 10 and a draw of 0x80000000, (2^31 × 10) >> 32 = 5.
// For n of 1 or less, no draw is taken, so picking the city of a one-city province does not move
// the sequence.
int DemoData::below(int n) { return n <= 1 ? 0 : int((quint64(next()) * quint64(n)) >> 32); }

// next() / 2^32 lies in [0, 1), so the result lies in [lo, hi) and never reaches hi.
double DemoData::uniform(double lo, double hi) { return lo + (hi - lo) * (next() / 4294967296.0); }

// Used for employees. writeCustomers has a lambda that draws the same way from the UTF-8 tables.
QString DemoData::personName()
{
    QString name = s(pick(kSurnames).name);
    name += kGivenChars.at(below(int(kGivenChars.size())));
    if (chance(70))
        name += kGivenChars.at(below(int(kGivenChars.size())));
    return name;
}

// One draw per digit; leading zeros are allowed.
QString DemoData::digits(int n)
{
    QString out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out += QChar(u'0' + below(10));
    return out;
}

QString DemoData::mobile()
{
    // the digits are drawn before the prefix (see writeCustomers)
    const QString tail = digits(8);
    // The eight tail digits are drawn before the prefix is picked.
    return QString::fromLatin1(pick(utf8Tables().mobileHeads)) + tail;
}

QDate DemoData::dayBetween(const QDate &from, const QDate &to)
{
    const qint64 span = from.daysTo(to);
    // Both ends are included: from = 1 Jan and to = 3 Jan gives span 2 and below(3), so 1 to 3
    // Jan. When to is not after from, from is returned without a draw.
    return span <= 0 ? from : from.addDays(below(int(span) + 1));
}

bool DemoData::loadReferenceData(QString *error)
{
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("select F_type, F_name from t_code where F_name <> '' order by F_ID"))) {
        *error = q.lastError().text();
        return false;
    }
    // Keys are lower-cased F_type values. The F_ID order keeps each list's order fixed, which
    // keeps picks reproducible across runs.
    while (q.next())
        m_codes[q.value(0).toString().toLower()].append(q.value(1).toString());
    // industries: the leaves of the industry tree, with their paths
    if (!q.exec(
            QStringLiteral("select F_code, F_name, F_likecode from t_treecode where F_flag = 'hangyetype' order by F_code"))) {
        *error = q.lastError().text();
        return false;
    }
    // Sorted by code, a node's children follow it directly. A node is a leaf when the next code
    // does not extend its own. For codes 01, 0101, 0102, 02: 01 has a child, while 0101, 0102 and
    // 02 are leaves. Each leaf is kept as (F_likecode path, name).
    QList<std::tuple<QString, QString, QString>> nodes;
    while (q.next())
        nodes.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    for (int i = 0; i < nodes.size(); ++i) {
        const QString code = std::get<0>(nodes.at(i));
        const bool hasChild = i + 1 < nodes.size() && std::get<0>(nodes.at(i + 1)).startsWith(code)
                              && std::get<0>(nodes.at(i + 1)).size() > code.size();
        if (!hasChild)
            m_industries.append({std::get<2>(nodes.at(i)), std::get<1>(nodes.at(i))});
    }
    // With no leaves, one empty pair keeps pick() on this list from facing an empty list. Such
    // customers get an empty industry path and the fixed 实业/综合业务 words.
    if (m_industries.isEmpty())
        m_industries.append({QString(), QString()});
    return true;
}

bool DemoData::writeEmployees(QString *error)
{
    BatchInserter ins(m_db, QStringLiteral("t_employee"),
                      {"F_code", "F_name", "F_sex", "F_dept", "F_duty", "F_xueLI", "F_phone", "F_birthday", "F_SFZcode",
                       "F_address", "F_email", "F_ZZmm", "F_memo1", "F_flag", "F_imagepath"});
    // the salespeople first: the names of the code list, then more
    QStringList names = m_codes.value(QStringLiteral("empname"));
    // There are at least 12 salespeople, plus the 8 staff of `others`. For example, a code list
    // with 5 names gives 12 salespeople, 20 employees and 15 generated names.
    const int salesCount = qMax(12, int(names.size()));
    const int total = salesCount + 8;
    // Names from the code list are already in the set, so generated names never repeat them or
    // each other.
    QSet<QString> used(names.cbegin(), names.cend());
    while (names.size() < total) {
        const QString n = personName();
        if (!used.contains(n)) {
            used.insert(n);
            names.append(n);
        }
    }
    // clang-format off
    static const QList<QPair<const char16_t *, const char16_t *>> others = {
        {u"总经办", u"总经理"}, {u"财务部", u"会计"}, {u"技术部", u"工程师"}, {u"技术部", u"工程师"},
        {u"客服部", u"文员"}, {u"客服部", u"文员"}, {u"采购部", u"采购员"}, {u"行政部", u"文员"}};
    // clang-format on
    static const QStringList politics = {QStringLiteral("群众"), QStringLiteral("中共党员"), QStringLiteral("共青团员")};
    // A missing code type becomes one blank value, so pick() always has something to choose.
    const QStringList xueli = m_codes.value(QStringLiteral("xueli"), {kBlank});
    for (int i = 0; i < total; ++i) {
        const bool sales = i < salesCount;
        // i - salesCount runs from 0 to 7, so each entry of `others` is used once.
        const QString dept = sales ? QStringLiteral("销售部") : s(others.at((i - salesCount) % others.size()).first);
        // Employees 0, 5, 10 and so on of the sales staff are 主管.
        const QString duty = sales ? (i % 5 == 0 ? QStringLiteral("主管") : QStringLiteral("业务员"))
                                   : s(others.at((i - salesCount) % others.size()).second);
        // day, month, year: the order they were always drawn in (see writeCustomers)
        const int day = 1 + below(28);
        const int month = 1 + below(12);
        // Days only go up to 28, so every month gives a valid date. Years run from 1970 to 1999.
        const QDate birthday(1970 + below(30), month, day);
        const Province &p = provinces().at(below(int(provinces().size())));
        const City &c = p.cities.at(below(int(p.cities.size())));
        // 18-digit identity number with its ISO 7064 check character
        const QString serial = digits(3);
        // Two postcode digits, four drawn digits, the eight birth-date digits and the three serial
        // digits make 17. The serial is drawn before the four middle digits.
        QString id = s(c.postcode).left(2) + digits(4) + ymd(birthday) + serial;
        static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
        int sum = 0;
        for (int k = 0; k < 17; ++k)
            sum += id.at(k).digitValue() * weights[k];
        // The weighted sum modulo 11 indexes the check string: a remainder of 0 gives 1, and a
        // remainder of 2 gives X.
        id += QStringLiteral("10X98765432").at(sum % 11);
        // Only the last employee, the last of `others`, has left. That employee gets 已离职 and
        // F_flag 1, is never a salesperson, and still appears in m_staff for visits and
        // complaints.
        const bool left = !sales && i == total - 1;
        if (sales && !left)
            m_salespeople.append(names.at(i));
        m_staff.append(names.at(i));
        // Draws happen when the lambda is called inside the brace list below. Elements of a braced
        // list are evaluated left to right, so the draws follow chance(55), pick(xueli), mobile(),
        // address() and pick(politics).
        auto address = [&] {
            const int number = 1 + below(300);
            return s(p.addressHead) + s(c.name) + s(pick(kRoads)) + QString::number(number) + QStringLiteral("号");
        };
        if (!ins.addValues({QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0')), names.at(i),
                            chance(55) ? QStringLiteral("男") : QStringLiteral("女"), dept, duty, pick(xueli), mobile(),
                            dateText(birthday), id, address(),
                            QStringLiteral("emp%1@kelmor.cn").arg(i + 1, 3, 10, QLatin1Char('0')), pick(politics),
                            left ? QStringLiteral("已离职") : kBlank, left ? 1 : 0, kBlank})) {
            *error = ins.error();
            return false;
        }
    }
    // Writes whatever the add() calls have not yet sent.
    if (!ins.flush()) {
        *error = ins.error();
        return false;
    }
    m_counts.employees = total;
    return true;
}

bool DemoData::writeGoods(QString *error)
{
    BatchInserter ins(m_db, QStringLiteral("t_goods"),
                      {"F_code", "F_name", "F_type", "F_spec", "F_unit", "F_price", "F_price1", "F_price2", "F_memo1", "F_Flag"});
    const QStringList types = m_codes.value(QStringLiteral("gdtype"), {kBlank});
    const QStringList units = m_codes.value(QStringLiteral("unit"), {kBlank});
    int code = 0;
    // 28 base goods with 3 to 5 variants each, coded 000001 upward in the order drawn.
    for (const GoodsBase &g : kGoods) {
        const int variants = 3 + below(3);
        for (int v = 0; v < variants; ++v) {
            Goods item;
            item.code = QStringLiteral("%1").arg(++code, 6, 10, QLatin1Char('0'));
            item.name = s(g.name);
            // The table's type or unit is used when the code list has it; otherwise a random one
            // from the list.
            item.type = types.contains(s(g.type)) ? s(g.type) : pick(types);
            item.unit = units.contains(s(g.unit)) ? s(g.unit) : pick(units);
            item.standard = QStringLiteral("%1-%2").arg(QLatin1String(g.model)).arg(100 * (v + 1) + below(10) * 10);
            item.price = round2(g.price * (1.0 + 0.35 * v) * uniform(0.95, 1.05));
            // Only the last variant of a good can be discontinued (odds 15%). Discontinued items
            // are written but left out of m_goods, so quotations and bills never use them.
            const bool stopped = v == variants - 1 && chance(15);
            if (!ins.addValues({item.code, item.name, item.type, item.standard, item.unit, item.price, round2(item.price * 0.85),
                                round2(item.price * 0.95), stopped ? QStringLiteral("已停产") : kBlank, stopped ? 1 : 0})) {
                *error = ins.error();
                return false;
            }
            if (!stopped)
                m_goods.append(item);
        }
    }
    if (!ins.flush()) {
        *error = ins.error();
        return false;
    }
    // Counts every variant written, discontinued ones included.
    m_counts.goods = code;
    return true;
}

bool DemoData::writeCustomers(QString *error)
{
    const int n = m_options.customers;
    const QDate today = m_options.today;
    // entry dates run evenly over the last two years (longer when a day
    // would need more than 900 customer numbers)
    const int days = qMax(730, (n + 899) / 900);
    // Day indexes 0 to days-1 then end exactly at today.
    const QDate first = today.addDays(-days + 1);
    const qint64 firstDay = first.toJulianDay();
    // The program's text for "no date", used where a date field is left unset.
    const Short empty(Format::emptyDateText().toUtf8());
    const QByteArray oper = QStringLiteral("系统管理员").toUtf8();
    const QByteArray blank("");

    BatchInserter clients(m_db, QStringLiteral("t_client"),
                          {"F_cltID",    "F_code",    "F_name",    "F_type",     "F_hangye",    "F_laiyuan", "F_country",
                           "F_province", "F_city",    "F_address", "F_postcode", "F_phone",     "F_fax",     "F_homepage",
                           "F_email",    "F_enrol",   "F_khbank",  "F_bankcode", "F_good",      "F_xuqiu",   "F_shuihao",
                           "F_mem",      "F_useFlag", "F_empName", "F_editdate", "F_movephone", "F_date",    "F_QQ",
                           "F_ZF1",      "F_ZF2",     "F_ZF3",     "F_ZF4",      "F_ZF5",       "F_SZ1",     "F_SZ2",
                           "F_SZ3",      "F_RQ1",     "F_RQ2",     "F_RQ3",      "F_LXRname",   "F_LXRdept", "F_LXRduty",
                           "F_LXRphone", "F_LXRqq",   "F_LXRemail"});
    BatchInserter contacts(m_db, QStringLiteral("t_linkman"),
                           {"F_cltID", "F_code", "F_name", "F_IFkey", "F_dept", "F_duty", "F_officePhone", "F_homePhone",
                            "F_handPhone", "F_Fax", "F_Email", "F_Address", "F_birthday", "F_shihao", "F_mem", "F_QQ"});
    BatchInserter activities(
        m_db, QStringLiteral("t_LXrec"),
        {"F_cltID", "F_date", "F_caption", "F_EmpName", "F_mode", "F_mem", "F_OperName", "F_ZJmem", "F_IFgj", "F_awokeDate"});
    BatchInserter quotations(m_db, QStringLiteral("t_BJrec"),
                             {"F_cltID", "F_date", "F_billcode", "F_GDcode", "F_GDname", "F_name", "F_type", "F_spec", "F_unit",
                              "F_price", "F_amount", "F_totalprice", "F_filepath", "F_mem", "F_OperName", "F_awokeDate"});
    BatchInserter contracts(m_db, QStringLiteral("t_HTrec"),
                            {"F_cltID", "F_date", "F_empName", "F_HTcode", "F_HTname", "F_HTprice", "F_YFprice", "F_HTstatus",
                             "F_filepath", "F_HTmem", "F_mem", "F_OperName"});
    BatchInserter bills(m_db, QStringLiteral("t_XSrec"),
                        {"F_cltID", "F_code", "F_date", "F_OLDcode", "F_makedate", "F_operName", "F_totalPrice", "F_memo1",
                         "F_FHemp", "F_FHdate", "F_SHemp", "F_SHdate", "F_SHphone", "F_SHaddress", "F_FHfilePath"});
    BatchInserter lines(m_db, QStringLiteral("t_XSdetail"),
                        {"F_code", "F_GDcode", "F_GDname", "F_type", "F_spec", "F_unit", "F_rate", "F_price", "F_amount",
                         "F_totalPrice", "F_memo1"});
    BatchInserter visits(m_db, QStringLiteral("t_HFrec"), {"F_cltID", "F_date", "F_EmpName", "F_mem1", "F_mem2"});
    BatchInserter complaints(m_db, QStringLiteral("t_TSrec"),
                             {"F_cltID", "F_date", "F_EmpName", "F_mem1", "F_mem2", "F_CLempName", "F_CLdate"});
    BatchInserter products(m_db, QStringLiteral("t_GooDrec"),
                           {"F_cltID", "F_editdate", "F_GDcode", "F_GDname", "F_name", "F_type", "F_spec", "F_unit", "F_price",
                            "F_BuildAmount", "F_EnterAmount", "F_mem"});
    BatchInserter reminders(m_db, QStringLiteral("t_TXrec"),
                            {"F_cltID", "F_AwokeDate", "F_AwokeTime", "F_Caption", "F_mem1", "F_OperName", "F_editDate"});
    BatchInserter calls(
        m_db, QStringLiteral("LdCltRec"),
        {"F_cltID", "F_date", "F_LDmem", "F_LDtype", "F_LDdate", "F_mem", "F_CLtype", "F_operName", "F_CLTcode", "F_CLTname"});
    BatchInserter deals(m_db, QStringLiteral("t_CJrec"), {"F_cltID", "F_date"});
    // Lets failed() find the first error and lets the final loop flush every table.
    QList<BatchInserter *> all = {&clients, &contacts,   &activities, &quotations, &contracts, &bills, &lines,
                                  &visits,  &complaints, &products,   &reminders,  &calls,     &deals};

    // everything a row is made of, as UTF-8 before the first customer
    const Tables &tb = utf8Tables();
    // A code type that is missing becomes one blank entry, so pick() always has a choice.
    auto list = [this](const char *type) { return u8(m_codes.value(QString::fromLatin1(type), {kBlank})); };
    const QList<QByteArray> cltTypes = list("clttype"), sources = list("laiyuan"), needs = list("xuqiu"), depts = list("dept"),
                            duties = list("duty"), captions = list("caption"), modes = list("mode"), htStatus = list("htstatus"),
                            txCaptions = list("txcaption"), awokeTimes = list("awoketime"), ldTypes = list("ldtype"),
                            clTypes = list("cltype"), units = list("unit");
    // 中国 when the country list has it, otherwise one country drawn from the list. That draw
    // happens only in the second case.
    const QByteArray china = m_codes.value(QStringLiteral("country")).contains(QStringLiteral("中国"))
                                 ? QStringLiteral("中国").toUtf8()
                                 : pick(list("country"));
    const QList<QByteArray> salespeople = u8(m_salespeople), staff = u8(m_staff);
    // known points into the static UTF-8 tables, which outlive this call; it is null when the leaf
    // name is not in industries().
    struct IndustryRef
    {
        QByteArray path;
        const IndustryText *known;
        bool government;
    };
    QList<IndustryRef> industryRefs;
    for (const auto &ind : std::as_const(m_industries)) {
        const IndustryText *known = nullptr;
        const QByteArray leaf = ind.second.toUtf8();
        // Done once per industry, not per customer.
        for (int k = 0; k < tb.industryLeaves.size(); ++k)
            if (tb.industryLeaves.at(k) == leaf)
                known = &tb.industries.at(k);
        industryRefs.append({ind.first.toUtf8(), known, ind.second == QStringLiteral("政府机关")});
    }
    struct GoodsText
    {
        QByteArray code, name, type, standard, unit;
        double price;
    };
    QList<GoodsText> goods;
    for (const Goods &g : std::as_const(m_goods))
        goods.append({g.code.toUtf8(), g.name.toUtf8(), g.type.toUtf8(), g.standard.toUtf8(), g.unit.toUtf8(), g.price});
    // Full price in 4 of 9 draws; otherwise 5% to 20% off.
    static const QList<double> rates = {1, 1, 1, 1, 0.95, 0.9, 0.9, 0.85, 0.8};
    const QByteArray keyCustomer = QStringLiteral("重点跟进客户").toUtf8(), quoteMemo = QStringLiteral("报价有效期30天").toUtf8(),
                     contractTitle = QStringLiteral("采购合同").toUtf8(),
                     contractScope = QStringLiteral("供货、安装及售后服务").toUtf8(), done = QStringLiteral("已完成").toUtf8(),
                     standardModel = QStringLiteral("标准型").toUtf8(), hao = QStringLiteral("号").toUtf8(),
                     lou = QStringLiteral("楼").toUtf8(), publicService = QStringLiteral("公共服务").toUtf8(),
                     business = QStringLiteral("综合业务").toUtf8(), industrial = QStringLiteral("实业").toUtf8(),
                     yearly = QStringLiteral("年产").toUtf8(), tenThousandPieces = QStringLiteral("万件").toUtf8(),
                     tenThousandYuan = QStringLiteral("万元").toUtf8(), contact = QStringLiteral("联系").toUtf8(),
                     comma = QStringLiteral("，").toUtf8();

    // numbers used per day: bills and quotations (days since `first`)
    std::vector<int> billsOfDay(size_t(days), 0);
    // The vectors are indexed by days since `first`. Every date passed to dayIndexOf lies between
    // `first` and today, so the index fits.
    std::vector<int> quotesOfDay(size_t(days), 0);
    auto dayIndexOf = [&](const QDate &d) { return size_t(d.toJulianDay() - firstDay); };
    int contractNo = 0;
    // Customers arrive in day order, so the per-day sequence restarts when the day changes. The
    // third customer on 5 March 2024 gets code 20240305003.
    int dayIndex = -1;
    int seqOfDay = 0;
    // Copies the first inserter error found into *error and always returns false.
    auto failed = [&] {
        for (BatchInserter *b : all)
            if (!b->error().isEmpty()) {
                *error = b->error();
                break;
            }
        return false;
    };

    // The same seed has always given the same data, and the data is the
    // order of the draws. Where a value is made of several draws they are
    // taken in the order the first builds happened to take them (often the
    // last part first); keep it so.
    auto digits = [&](int count) {
        Short t;
        for (int i = 0; i < count; ++i)
            t.add(char('0' + below(10)));
        return t;
    };
    auto mobile = [&] {
        const Short tail = digits(8);
        return Short(pick(tb.mobileHeads)).add(tail);
    };
    // The length is drawn first (5 to 9), then the tail, then a leading digit from 1 to 9. That
    // gives 6 to 10 digits that never start with 0.
    auto qq = [&] {
        const int length = 5 + below(5);
        const Short tail = digits(length);
        return Short().number(1 + below(9)).add(tail);
    };
    auto personName = [&] {
        Short name(pick(tb.surnames).name);
        name.add(tb.givenChars.at(below(int(tb.givenChars.size()))));
        if (chance(70))
            name.add(tb.givenChars.at(below(int(tb.givenChars.size()))));
        return name;
    };
    auto street = [&](int numbers) {
        const int number = 1 + below(numbers);
        return Text(pick(tb.roads)).number(number).add(hao);
    };

    // one customer with everything that belongs to it
    auto writeOne = [&](int i) -> bool {
        const int cltID = i + 1;
        // Older customers have more records: a record is made with a chance
        // in proportion to the customer's time with us, so each day carries
        // records of the customers known by then.
        const double life = double(days - int(qint64(i) * days / qMax(1, n))) / days;
        // Always takes exactly one draw, even when the odds reach 1.
        auto lifeChance = [&](int percent) { return uniform(0, 1) < qMin(1.0, percent / 100.0 * 2.0 * life); };
        // For example, n = 1000 and days = 730: customer 999 falls on day 729, which is today.
        const int day = int(qint64(i) * days / qMax(1, n));
        if (day != dayIndex) {
            dayIndex = day;
            seqOfDay = 0;
        }
        const QDate entry = first.addDays(day);
        const Short entryText = dateOf(entry);
        const Short code = Short().date(entry, false).number(++seqOfDay, 3);

        // The province is drawn with its weight; the city is drawn uniformly within it.
        const ProvinceText &prov = tb.provinces.at(pick(tb.provinceDraw));
        const CityText &city = prov.cities.at(below(int(prov.cities.size())));
        const IndustryRef &industry = pick(industryRefs);
        const IndustryText *known = industry.known;
        const NameText &brand = pick(tb.brands);
        // City short name, then either a government office, or brand + industry word (实业 when the
        // leaf is unknown) + suffix.
        Text name(city.shortName);
        QByteArrayView goodText;
        if (industry.government) {
            name.add(pick(tb.government));
            goodText = publicService;
        } else {
            const QByteArrayView word = known ? QByteArrayView(pick(known->words)) : QByteArrayView(industrial);
            name.add(brand.name).add(word).add(pick(tb.suffixes));
            goodText = known ? QByteArrayView(pick(known->products)) : QByteArrayView(business);
        }
        // The customer ID makes each domain unique even when brands share a spelling.
        const Short domain = Short().add(brand.pinyin).number(cltID).add(".com");
        // Area code, then a dash, a digit from 5 to 8 and seven digits. For example, 010-5
        // followed by seven digits. The seven digits are drawn first.
        Short phone(city.areaCode);
        {
            const Short local = digits(7);
            phone.add('-').number(5 + below(4)).add(local);
        }
        Text address(prov.addressHead);
        address.add(city.name);
        {
            Text building;
            if (chance(50)) {
                const int floor = 1 + below(30);
                building.add(pick(tb.buildings)).number(floor).add(lou);
            }
            // The optional building was drawn above, before street() draws the house number,
            // although it is written after the street.
            address.add(street(500)).add(building);
        }
        const QByteArray &sales = pick(salespeople);
        const bool stopped = chance(6);

        // contacts, the first is the main contact
        const int contactCount = 1 + below(3);
        Short mainName, mainDept, mainDuty, mainPhone, mainQQ;
        Text mainEmail;
        for (int k = 0; k < contactCount; ++k) {
            const NameText &sur = pick(tb.surnames);
            Short person(sur.name);
            person.add(tb.givenChars.at(below(int(tb.givenChars.size()))));
            if (chance(70))
                person.add(tb.givenChars.at(below(int(tb.givenChars.size()))));
            const QByteArray &dept = pick(depts);
            const QByteArray &duty = pick(duties);
            // The company phone with its last two digits redrawn.
            const Short office = Short(phone.view().chopped(2)).add(digits(2));
            const Text email = Text(sur.pinyin).number(below(1000)).add('@').add(domain);
            const Short qqNumber = qq();
            // The first contact becomes the client row's F_LXR* fields and the bills' receiver.
            if (k == 0) {
                mainName = person;
                mainDept = Short(dept);
                mainDuty = Short(duty);
                mainPhone = office;
                mainQQ = qqNumber;
                mainEmail = email;
            }
            // 40% of contacts get a birthday; the rest keep the empty-date text.
            Short birthday = empty;
            if (chance(40)) {
                const int d = 1 + below(28);
                const int m = 1 + below(12);
                birthday = dateOf(QDate(1965 + below(35), m, d));
            }
            // Left to right, the draws are: home phone (odds 30%), mobile, fax (odds 50%, the
            // company phone with its last digit set to 9), a 300-number street and a hobby (odds
            // 60%).
            if (!contacts.add({cltID, blank, person, k == 0 ? 1 : 0, dept, duty, office,
                               chance(30) ? Short(city.areaCode).add('-').add(digits(8)) : Short(), mobile(),
                               chance(50) ? Short(phone.view().chopped(1)).add('9') : Short(), email,
                               Text(city.name).add(street(300)), birthday, chance(60) ? pick(tb.hobbies) : blank, blank,
                               qqNumber}))
                return false;
            ++m_counts.contacts;
        }
        {
            // 91, four postcode characters, 00 and ten characters drawn from kCreditChars make 18
            // characters.
            Short credit("91");
            credit.add(city.postcode.left(4)).add("00");
            for (int k = 0; k < 10; ++k)
                credit.add(kCreditChars.at(below(int(kCreditChars.size()))));
            const int years = 2 + below(25);
            // 2 to 26 years, plus up to 364 days, before entry.
            const QDate founded = entry.addDays(-365 * years - below(365));
            // 60% of customers have a signing date. F_RQ3 then lies 1 to 3 years after it;
            // otherwise both F_RQ2 and F_RQ3 take the empty-date text.
            const QDate signedOn = chance(60) ? dayBetween(entry, today) : QDate();
            auto bank = [&] {
                const QByteArray &branch = pick(tb.branches);
                return Text(pick(tb.banks)).add(city.shortName).add(branch);
            };
            // The values are drawn in the order of this list, so moving a field moves every later
            // draw.
            if (!clients.add({cltID,
                              code,
                              name,
                              pick(cltTypes),
                              industry.path,
                              pick(sources),
                              china,
                              prov.name,
                              city.name,
                              address,
                              city.postcode,
                              phone,
                              chance(60) ? Short(city.areaCode).add('-').add(digits(8)) : Short(),
                              Text("www.").add(domain),
                              Text("info@").add(domain),
                              personName(),
                              bank(),
                              digits(19),
                              goodText,
                              pick(needs),
                              credit,
                              chance(20) ? keyCustomer : blank,
                              stopped ? 1 : 0,
                              sales,
                              entryText,
                              mobile(),
                              entryText,
                              qq(),
                              pick(tb.levels),
                              pick(tb.credits),
                              utf16Length(name.view()) <= 50 ? name.view() : QByteArrayView(blank),
                              chance(50) ? Text("wx_").add(brand.pinyin).number(below(100000)) : Text(),
                              blank,
                              double(50 * (1 + below(200))),
                              double(100 * (1 + below(5000))),
                              double(5 + below(2000)),
                              dateOf(founded),
                              signedOn.isValid() ? dateOf(signedOn) : empty,
                              signedOn.isValid() ? dateOf(signedOn.addYears(1 + below(3))) : empty,
                              mainName,
                              mainDept,
                              mainDuty,
                              mainPhone,
                              mainQQ,
                              mainEmail}))
                return false;
            // The name goes to F_ZF3 only when it is at most 50 UTF-16 units long; otherwise F_ZF3
            // is left blank.
            ++m_counts.customers;
        }

        // activities
        for (int k = 0; k < 3; ++k) {
            if (!lifeChance(50))
                continue;
            const QDate d = dayBetween(entry, today);
            const bool again = chance(35);
            if (!activities.add({cltID, dateOf(d), pick(captions), sales, pick(modes), pick(tb.activityNotes), oper,
                                 pick(tb.activitySummaries), again ? 1 : 0, again ? dateOf(d.addDays(3 + below(25))) : empty}))
                return false;
            ++m_counts.activities;
        }
        // quotations
        if (lifeChance(35)) {
            for (int k = 1 + below(2); k > 0; --k) {
                const QDate d = dayBetween(entry, today);
                const GoodsText &g = pick(goods);
                const double amount = 1 + below(20);
                // BJ, the date without separators, then that day's next 3-digit number:
                // BJ20240305001.
                const Short billcode = Short("BJ").date(d, false).number(++quotesOfDay[dayIndexOf(d)], 3);
                if (!quotations.add({cltID, dateOf(d), billcode, g.code, g.name, g.name, g.type, g.standard, g.unit, g.price,
                                     amount, round2(g.price * amount), blank, quoteMemo, oper,
                                     chance(50) ? dateOf(d.addDays(7)) : empty}))
                    return false;
                ++m_counts.quotations;
            }
        }
        // contracts
        if (lifeChance(25)) {
            const QDate d = dayBetween(entry, today);
            const double price = round2(uniform(5000, 500000));
            const QByteArray &status = pick(htStatus);
            // 已完成 means fully paid; any other status pays 0% to 100% in steps of 10%.
            const double paid = status == done ? price : round2(price * below(11) / 10.0);
            // HT, the year, then a six-digit number that runs over all customers: HT2024000017.
            if (!contracts.add({cltID, dateOf(d), sales, Short("HT").number(d.year()).number(++contractNo, 6),
                                Text(city.shortName).add(brand.name).add(contractTitle), price, paid, status, blank,
                                contractScope, blank, oper}))
                return false;
            ++m_counts.contracts;
        }
        // sales bills with their lines, and the deals they close
        for (int k = 0; k < 3; ++k) {
            if (!lifeChance(35))
                continue;
            QDate d = dayBetween(entry, today);
            // at most 999 bills a day: move to a later (or earlier) day when full
            auto full = [&](const QDate &day) { return billsOfDay[dayIndexOf(day)] >= 999; };
            // A full day moves the bill forward to the next free day up to today, then back toward
            // `first`. If every day is full, this customer's remaining bills are skipped.
            while (full(d) && d < today)
                d = d.addDays(1);
            while (full(d) && d > first)
                d = d.addDays(-1);
            if (full(d))
                break;
            const Short billCode = Short("XS").date(d, false).number(++billsOfDay[dayIndexOf(d)], 3);
            double total = 0;
            // One to four lines. Goods over 5000 sell 1 to 5 at a time, others 1 to 50.
            for (int l = 1 + below(4); l > 0; --l) {
                const GoodsText &g = pick(goods);
                const double amount = 1 + below(g.price > 5000 ? 5 : 50);
                const double rate = pick(rates);
                // For example, price 4800, amount 3 and rate 0.9 give 12960. The bill total is the
                // sum of these line totals.
                const double lineTotal = round4(round4(g.price) * amount * rate);
                total += lineTotal;
                if (!lines.add({billCode, g.code, g.name, g.type, g.standard, g.unit, rate, g.price, amount, lineTotal, blank}))
                    return false;
                ++m_counts.billLines;
            }
            const QDate shipped = d.addDays(below(3));
            // Marked received only if three days have passed since shipping, and then with odds
            // 85%.
            const bool received = shipped.addDays(3) <= today && chance(85);
            Short made = dateOf(d);
            // The time of making runs from 08:00:00 to 17:59:59.
            made.add(' ').number(8 + below(10), 2).add(':');
            made.number(below(60), 2).add(':');
            made.number(below(60), 2);
            if (!bills.add({cltID, billCode, dateOf(d), chance(30) ? Short("PO").add(digits(8)) : Short(), made, oper,
                            round4(total), blank, pick(staff), dateOf(shipped), mainName,
                            received ? dateOf(shipped.addDays(1 + below(3))) : empty, mainPhone, address, blank}))
                return false;
            ++m_counts.bills;
            // Each bill gives one deal row on the bill's date.
            if (!deals.add({cltID, dateOf(d)}))
                return false;
            ++m_counts.deals;
        }
        // after-sales visits
        if (lifeChance(30)) {
            if (!visits.add({cltID, dateOf(dayBetween(entry, today)), pick(staff), pick(tb.visitNotes), pick(tb.visitResults)}))
                return false;
            ++m_counts.visits;
        }
        // complaints, most of them handled
        if (lifeChance(12)) {
            const QDate d = dayBetween(entry, today);
            const bool handled = chance(75);
            if (!complaints.add({cltID, dateOf(d), pick(staff), pick(tb.complaints), handled ? pick(tb.complaintResults) : blank,
                                 handled ? pick(staff) : blank, handled ? dateOf(qMin(today, d.addDays(1 + below(5)))) : empty}))
                return false;
            ++m_counts.complaints;
        }
        // products the customer makes or uses
        if (lifeChance(25)) {
            for (int k = 1 + below(2); k > 0; --k) {
                const QByteArray &productName = pick(tb.productNames);
                Text pname;
                if (known)
                    pname.add(pick(known->words));
                pname.add(productName);
                // F_GDname gets the product name cut to 50 UTF-16 units; F_name gets it whole;
                // F_type gets goodText cut to 255.
                if (!products.add({cltID, dateOf(dayBetween(entry, today)), Short("P").add(digits(5)),
                                   utf16Left(pname.view(), 50), pname, utf16Left(goodText, 255), standardModel, pick(units),
                                   round2(uniform(10, 5000)), Short(yearly).number(1 + below(500)).add(tenThousandPieces),
                                   Short().number(10 + below(990)).add(tenThousandYuan), blank}))
                    return false;
                ++m_counts.products;
            }
        }
        // reminders around today
        if (chance(30)) {
            // From 30 days before today to 60 days after. This uses a plain chance, so young
            // customers get reminders as often as old ones.
            const QDate d = today.addDays(-30 + below(91));
            if (!reminders.add({cltID, dateOf(d), pick(awokeTimes), pick(txCaptions),
                                Text(contact).add(mainName).add(comma).add(pick(tb.activitySummaries)), oper,
                                dateOf(qMin(today, qMax(entry, d.addDays(-below(20)))))}))
                return false;
            ++m_counts.reminders;
        }
        // incoming calls
        if (lifeChance(20)) {
            const QDate d = dayBetween(entry, today);
            // The call date fills both date columns. The customer's code and name are copied into
            // the call.
            if (!calls.add(
                    {cltID, dateOf(d), pick(tb.callNotes), pick(ldTypes), dateOf(d), blank, pick(clTypes), oper, code, name}))
                return false;
            ++m_counts.calls;
        }
        return true;
    };
    for (int i = 0; i < n; ++i) {
        if (!writeOne(i))
            return failed();
        // Reports every 500 customers and after the last. A false return stops the run with
        // stoppedError().
        if (m_progress && ((i + 1) % 500 == 0 || i + 1 == n) && !m_progress(i + 1, n)) {
            *error = stoppedError();
            return false;
        }
    }
    // Rows still waiting in any inserter are written here; a failure there is reported like one
    // from add().
    for (BatchInserter *b : all)
        if (!b->flush())
            return failed();
    return true;
}

// The tables the demo data fills.
const QStringList &DemoData::tables()
{
    // The 15 tables written: t_employee, t_goods and the 13 inserters of writeCustomers.
    static const QStringList list = [] {
        QStringList out;
        for (const char *t : {"t_employee", "t_goods", "t_client", "t_linkman", "t_LXrec", "t_BJrec", "t_HTrec", "t_XSrec",
                              "t_XSdetail", "t_HFrec", "t_TSrec", "t_GooDrec", "t_TXrec", "LdCltRec", "t_CJrec"})
            out.append(QString::fromLatin1(t));
        return out;
    }();
    return list;
}

// Whatever the database keeps up to date row by row and can make again from
// the rows is put aside here before the rows go in, and made again in
// afterBulkLoad(), inside the same transaction.
bool DemoData::beforeBulkLoad(QString *error)
{
    // Kept until afterBulkLoad() rebuilds what drop() removed; generate() releases it whether or
    // not the run succeeded.
    m_indexes = std::make_unique<DeferredIndexes>(m_db, tables());
    if (!m_indexes->drop(error))
        return false;
    // SQLite's search tables are kept by triggers, not indexes; PostgreSQL's
    // trigram indexes went with the others
    return Database::dialectOf(m_db).backend() != Backend::Sqlite || SearchIndex::beginBulkLoad(m_db, error);
}

bool DemoData::afterBulkLoad(QString *error)
{
    bool stopped = false;
    // stopped records that the progress callback asked to stop, so the error reads as a
    // cancellation and not as the rebuild's own text.
    const bool ok = m_indexes->rebuild(error, [&](int done, int total) {
        stopped = m_indexProgress && !m_indexProgress(done, total);
        return !stopped;
    });
    if (stopped)
        *error = stoppedError();
    if (!ok)
        return false;
    // After the rebuild, SQLite restores its search tables and PostgreSQL gathers planner
    // statistics; SQL Server needs neither step.
    if (Database::dialectOf(m_db).backend() == Backend::Sqlite)
        return SearchIndex::endBulkLoad(m_db, error);
    // the planner's statistics of a table that was empty a moment ago
    return Database::dialectOf(m_db).backend() != Backend::Psql || Sql::execOn(m_db, QStringLiteral("ANALYZE"), {}, error);
}

bool DemoData::generate(QString *error)
{
    QString err;
    m_counts = Counts();
    // Zero or fewer customers writes nothing at all, not even employees or goods, and leaves the
    // counts at zero.
    if (m_options.customers <= 0)
        return true;
    Transaction tr(m_db);
    // The && chain runs the steps in the order they depend on and stops at the first failure, so
    // commit is reached only when every step succeeded.
    const bool ok = loadReferenceData(&err) && beforeBulkLoad(&err) && writeEmployees(&err) && writeGoods(&err)
                    && writeCustomers(&err) && afterBulkLoad(&err) && tr.commit(&err);
    m_indexes.reset();
    if (!ok && error)
        *error = err == stoppedError() ? err : QStringLiteral("演示数据生成失败：%1").arg(err);
    return ok;
}
