#include "reports/pdfpages.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QPageLayout>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextItem>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/fontsubset.h"

namespace vt::reports {

namespace {

// ---- the bytes of a PDF ----

void addNumber(std::string& out, double v) {
    // Thousandths are far below what a page shows (a point is a third of a millimetre).
    long long m = std::llround(v * 1000.0);
    if (m < 0) {
        out += '-';
        m = -m;
    }
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, m / 1000);
    out.append(buf, r.ptr);
    int frac = static_cast<int>(m % 1000);
    if (frac == 0) return;
    char digits[4] = {char('0' + frac / 100), char('0' + frac / 10 % 10), char('0' + frac % 10), 0};
    int n = 3;
    while (digits[n - 1] == '0') --n;
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
}

void addInt(std::string& out, long long v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void addHex4(std::string& out, unsigned v) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const char b[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
    out.append(b, 4);
}

// A text string of the document's information: UTF-16 with its byte order mark, in hex.
std::string textString(const QString& s) {
    std::string out = "<FEFF";
    for (QChar c : s) addHex4(out, c.unicode());
    return out + ">";
}

std::string deflated(const std::string& in) {
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    std::string out(size, '\0');
    // zlib's default level: the files go to the players, so they are packed as small as a plain
    // writer packs them.
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                  static_cast<uLong>(in.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

class PdfFile {
public:
    PdfFile() { bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }
    int reserve() {
        offsets_.push_back(0);
        return static_cast<int>(offsets_.size());
    }
    void object(int id, const std::string& body) {
        begin(id);
        bytes_ += body;
        bytes_ += "\nendobj\n";
    }
    // A stream, packed; `extra` goes into its dictionary.
    void stream(int id, const std::string& data, const std::string& extra = {}) {
        const std::string packed = deflated(data);
        begin(id);
        bytes_ += "<<\n/Length ";
        addInt(bytes_, static_cast<long long>(packed.size()));
        bytes_ += "\n/Filter /FlateDecode\n" + extra + ">>\nstream\n";
        bytes_ += packed;
        bytes_ += "\nendstream\nendobj\n";
    }
    QByteArray finish(int root, int info) {
        const std::size_t xref = bytes_.size();
        bytes_ += "xref\n0 ";
        addInt(bytes_, static_cast<long long>(offsets_.size()) + 1);
        bytes_ += "\n0000000000 65535 f \n";
        char line[24];
        for (std::size_t off : offsets_) {
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
            bytes_ += line;
        }
        bytes_ += "trailer\n<<\n/Size ";
        addInt(bytes_, static_cast<long long>(offsets_.size()) + 1);
        bytes_ += "\n/Root ";
        addInt(bytes_, root);
        bytes_ += " 0 R\n/Info ";
        addInt(bytes_, info);
        bytes_ += " 0 R\n>>\nstartxref\n";
        addInt(bytes_, static_cast<long long>(xref));
        bytes_ += "\n%%EOF\n";
        return QByteArray(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
    }

private:
    void begin(int id) {
        offsets_[static_cast<std::size_t>(id - 1)] = bytes_.size();
        addInt(bytes_, id);
        bytes_ += " 0 obj\n";
    }
    std::string bytes_;
    std::vector<std::size_t> offsets_;
};


// ---- TrueType faces, embedded with only the glyphs drawn (fontsubset.h) ----

// A face as the PDF knows it: one font resource for every size it is drawn at.
struct Face {
    QRawFont basis;      // its first size: the widths' table is of it
    std::string name;    // a PostScript name
    std::vector<uint16_t> code;      // by glyph: its code in the pages, 0 not drawn yet
    std::vector<uint32_t> glyphs{0};  // by code: the glyph (code 0 the missing glyph)
    std::vector<char32_t> unicode;   // by glyph: what it stands for
    std::vector<float> widths;      // in thousandths of the size, at the basis size; < 0 unknown
    int glyphCount = 0;
    float widthOf(uint32_t g) {
        if (widths[g] < 0) {
            const quint32 one = g;
            QPointF advance;
            basis.advancesForGlyphIndexes(&one, &advance, 1);
            widths[g] = static_cast<float>(advance.x() * 1000.0 / basis.pixelSize());
        }
        return widths[g];
    }
};

// A font as the text items carry it, at its size.
struct SizedFont {
    QFont font;
    QRawFont raw;
    int face = -1;  // -1: a font this writer cannot embed
    std::vector<uint16_t> glyphs = std::vector<uint16_t>(0x10000, kUnknown);  // by character
    std::vector<float> advances;                                               // by glyph; < 0 unknown
    static constexpr uint16_t kUnknown = 0xFFFF;
};

// ---- the paint engine ----

class PdfEngine;

class PdfDevice : public QPaintDevice {
public:
    PdfDevice(PdfEngine* engine, QSizeF body, qreal dpiX, qreal dpiY) : engine_(engine), body_(body), dpiX_(dpiX), dpiY_(dpiY) {}
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return qCeil(body_.width());
            case PdmHeight: return qCeil(body_.height());
            case PdmWidthMM: return qRound(body_.width() / dpiX_ * 25.4);
            case PdmHeightMM: return qRound(body_.height() / dpiY_ * 25.4);
            case PdmNumColors: return INT_MAX;
            case PdmDepth: return 32;
            case PdmDpiX:
            case PdmPhysicalDpiX: return qRound(dpiX_);
            case PdmDpiY:
            case PdmPhysicalDpiY: return qRound(dpiY_);
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    PdfEngine* engine_;
    QSizeF body_;
    qreal dpiX_, dpiY_;
};

class PdfEngine : public QPaintEngine {
public:
    // `paint`: the page's paint area in points from the page's top left; `body`: the
    // document's page in its own units.
    PdfEngine(QRectF paint, QSizeF pageSize, QSizeF body)
        : QPaintEngine(AllFeatures), paint_(paint), pageSize_(pageSize), body_(body), kx_(paint.width() / body.width()),
          ky_(paint.height() / body.height()) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform) matrix_ = state.transform();
        if (dirty & DirtyPen) pen_ = state.pen();
        if (dirty & DirtyBrush) brush_ = state.brush();
        if ((dirty & DirtyOpacity) && state.opacity() < 1.0) refuse("a transparent drawing");
        if ((dirty & DirtyCompositionMode) && state.compositionMode() != QPainter::CompositionMode_SourceOver)
            refuse("a composition mode");
        if (dirty & DirtyClipEnabled) clipEnabled_ = state.isClipEnabled();
        if (dirty & DirtyClipRegion) {
            const QRegion region = state.clipRegion();
            if (state.clipOperation() == Qt::NoClip) clipEnabled_ = false;
            else if (region.rectCount() > 1) refuse("a clip of several rectangles");
            else clipTo(state.clipOperation(), QRectF(region.boundingRect()));
        }
        if (dirty & DirtyClipPath) {
            const QPainterPath path = state.clipPath();
            if (state.clipOperation() == Qt::NoClip) clipEnabled_ = false;
            else if (!isRect(path)) refuse("a clip that is not a rectangle");
            else clipTo(state.clipOperation(), path.boundingRect());
        }
        if (dirty & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath)) clipChanged_ = true;
    }

    void drawRects(const QRectF* rects, int count) override {
        if (!plainTransform()) return refuse("a turned rectangle");
        if (pen_.style() != Qt::NoPen) return refuse("an outlined rectangle");
        if (brush_.style() == Qt::NoBrush) return;
        if (brush_.style() != Qt::SolidPattern) return refuse("a patterned fill");
        if (brush_.color().alpha() == 0) return;
        if (brush_.color().alpha() != 255) return refuse("a transparent fill");
        for (int i = 0; i < count; ++i) {
            const QRectF r = matrix_.mapRect(rects[i]);
            prepare();
            endText();
            setFill(brush_.color());
            addRect(r);
            page_ += " f\n";
        }
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QRectF r(rects[i]);
            drawRects(&r, 1);
        }
    }
    void drawLines(const QLineF*, int) override { refuse("a line"); }
    void drawLines(const QLine*, int) override { refuse("a line"); }
    void drawEllipse(const QRectF&) override { refuse("an ellipse"); }
    void drawEllipse(const QRect&) override { refuse("an ellipse"); }
    void drawPath(const QPainterPath&) override { refuse("a curve"); }
    void drawPoints(const QPointF*, int) override { refuse("a point"); }
    void drawPoints(const QPoint*, int) override { refuse("a point"); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { refuse("a polygon"); }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { refuse("a polygon"); }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { refuse("a picture"); }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { refuse("a picture"); }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { refuse("a picture"); }

    void drawTextItem(const QPointF& at, const QTextItem& item) override;
    // A run of text on one line, its baseline's start at `p` on the page (the document's units
    // from the paint area's top left), in the font the layout measured it in.
    // Its glyphs' advances, in the document's units.
    qreal drawRun(QPointF p, qreal scaleX, qreal scaleY, QStringView text, const QFont& font, QRgb color);
    // What is drawn next is not drawn by a painter, so no clip a painter set holds for it.
    void dropClip() {
        if (clipEnabled_ || clipOpen_) clipEnabled_ = false, clipChanged_ = true;
    }

    // Pages: begun, drawn, ended in turn.
    void beginPage() {
        page_.clear();
        clipEnabled_ = false;
        clipChanged_ = true;
        inText_ = false;
        clipOpen_ = false;
        // The page's paint area clips what a page draws, as Qt's print does.
        page_ += "q ";
        addRect(QRectF(QPointF(0, 0), body_));
        page_ += " W n\n";
        fillKnown_ = false;
    }
    const std::string& endPage() {
        endText();
        if (clipOpen_) page_ += "Q\n";
        page_ += "Q\n";
        return page_;
    }

    bool refused() const { return !why_.isEmpty(); }
    const QString& why() const { return why_; }
    std::vector<Face>& faces() { return faces_; }

private:
    void refuse(const char* what) {
        if (why_.isEmpty()) why_ = QString::fromLatin1(what);
    }
    static bool isRect(const QPainterPath& p) {
        const QRectF b = p.boundingRect();
        QPainterPath r;
        r.addRect(b);
        return p.elementCount() >= 4 && p.elementCount() <= 5 && (p == r || p.simplified() == r.simplified());
    }
    bool plainTransform() const { return matrix_.type() <= QTransform::TxScale && matrix_.m11() > 0 && matrix_.m22() > 0; }
    void clipTo(Qt::ClipOperation op, const QRectF& logical) {
        if (!plainTransform()) return refuse("a turned clip");
        const QRectF r = matrix_.mapRect(logical);
        clip_ = (op == Qt::IntersectClip && clipEnabled_) ? clip_.intersected(r) : r;
        clipEnabled_ = true;
    }
    double x(qreal dx) const { return paint_.left() + dx * kx_; }
    // A rectangle of the page (the document's units) as the page's path of it.
    void addRect(const QRectF& r) {
        addNumber(page_, x(r.left()));
        page_ += ' ';
        addNumber(page_, y(r.bottom()));
        page_ += ' ';
        addNumber(page_, r.width() * kx_);
        page_ += ' ';
        addNumber(page_, r.height() * ky_);
        page_ += " re";
    }
    double y(qreal dy) const { return pageSize_.height() - paint_.top() - dy * ky_; }

    // The clip the painter holds, brought into the page before anything is drawn.
    void prepare() {
        if (!clipChanged_) return;
        clipChanged_ = false;
        endText();
        if (clipOpen_) page_ += "Q\n", fillKnown_ = false;
        clipOpen_ = clipEnabled_;
        if (!clipEnabled_) return;
        page_ += "q ";
        addRect(clip_);
        page_ += " W n\n";
    }
    void endText() {
        if (!inText_) return;
        page_ += "ET\n";
        inText_ = false;
    }
    void setFill(const QColor& c) {
        const QRgb rgb = c.rgb();
        if (fillKnown_ && rgb == fill_) return;
        fillKnown_ = true;
        fill_ = rgb;
        if (qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb)) {
            addNumber(page_, qRed(rgb) / 255.0);
            page_ += " g\n";
            return;
        }
        addNumber(page_, qRed(rgb) / 255.0);
        page_ += ' ';
        addNumber(page_, qGreen(rgb) / 255.0);
        page_ += ' ';
        addNumber(page_, qBlue(rgb) / 255.0);
        page_ += " rg\n";
    }
    SizedFont& sized(const QFont& f);
    int faceOf(const QRawFont& raw);

    const QRectF paint_;
    const QSizeF pageSize_, body_;
    const double kx_, ky_;  // points a unit of the document
    QTransform matrix_;
    QPen pen_;
    QBrush brush_;
    bool clipEnabled_ = false, clipChanged_ = true, clipOpen_ = false;
    QRectF clip_;
    bool inText_ = false;
    bool fillKnown_ = false;
    QRgb fill_ = 0;
    int textFace_ = -1;
    double textSize_ = -1;
    std::string page_;
    std::vector<std::unique_ptr<SizedFont>> fonts_;
    SizedFont* lastFont_ = nullptr;
    std::vector<Face> faces_;
    std::vector<quint32> glyphRun_;
    std::vector<double> adjust_;
    QString why_;
};

QPaintEngine* PdfDevice::paintEngine() const { return engine_; }

int PdfEngine::faceOf(const QRawFont& raw) {
    // Only outlines of the TrueType kind are embedded here.
    if (raw.fontTable("glyf").isEmpty() || raw.fontTable("loca").isEmpty() || raw.fontTable("head").size() < 54) return -1;
    const QString key = raw.familyName() + u'\n' + raw.styleName();
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (faces_[i].basis.familyName() + u'\n' + faces_[i].basis.styleName() == key) return static_cast<int>(i);
    Face face;
    face.basis = raw;
    QString ps = raw.familyName() + u'-' + raw.styleName();
    for (QChar c : std::as_const(ps))
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-') face.name += char(c.unicode());
    face.glyphCount = fontU16(raw.fontTable("maxp"), 4);
    face.code.assign(static_cast<std::size_t>(face.glyphCount), 0);
    face.unicode.assign(static_cast<std::size_t>(face.glyphCount), 0);
    face.widths.assign(static_cast<std::size_t>(face.glyphCount), -1.0f);
    faces_.push_back(std::move(face));
    return static_cast<int>(faces_.size() - 1);
}

SizedFont& PdfEngine::sized(const QFont& f) {
    if (lastFont_ && lastFont_->font == f) return *lastFont_;
    for (auto& s : fonts_)
        if (s->font == f) return *(lastFont_ = s.get());
    auto s = std::make_unique<SizedFont>();
    s->font = f;
    s->raw = QRawFont::fromFont(f);
    // A run's glyphs stand at their own advances: text laid out with kerning, shaping or spacing
    // of its own is Qt's writer's. So is a face drawn slanted or thickened by the font system,
    // rather than one of its own, which is not what its file holds.
    const bool plain = !f.kerning() && (f.styleStrategy() & QFont::PreferNoShaping) && f.letterSpacing() == 0 &&
                       f.wordSpacing() == 0 && (f.stretch() == QFont::AnyStretch || f.stretch() == QFont::Unstretched) &&
                       f.capitalization() == QFont::MixedCase;
    const bool synthesized = (f.italic() && s->raw.style() == QFont::StyleNormal) || (f.weight() >= QFont::DemiBold && s->raw.weight() < QFont::DemiBold);
    s->face = plain && s->raw.isValid() && !synthesized ? faceOf(s->raw) : -1;
    if (s->face >= 0) s->advances.assign(static_cast<std::size_t>(faces_[static_cast<std::size_t>(s->face)].glyphCount), -1.0f);
    fonts_.push_back(std::move(s));
    return *(lastFont_ = fonts_.back().get());
}

void PdfEngine::drawTextItem(const QPointF& at, const QTextItem& item) {
    if (refused()) return;
    if (item.renderFlags() & QTextItem::RightToLeft) return refuse("right-to-left text");
    if (!plainTransform()) return refuse("turned text");
    if (pen_.style() == Qt::NoPen) return;
    if (pen_.brush().style() != Qt::SolidPattern || pen_.color().alpha() != 255) return refuse("text of a pattern or transparent");
    const QString text = item.text();
    drawRun(matrix_.map(at), matrix_.m11(), matrix_.m22(), text, item.font(), pen_.color().rgb());
}

qreal PdfEngine::drawRun(QPointF p, qreal scaleX, qreal scaleY, QStringView text, const QFont& f, QRgb color) {
    if (text.isEmpty() || refused()) return 0;
    SizedFont& font = sized(f);
    if (font.face < 0) return refuse("text kerned, shaped or spaced, or in a face that cannot be embedded"), 0;
    Face& face = faces_[static_cast<std::size_t>(font.face)];
    glyphRun_.clear();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const QChar::Category cat = c.category();
        // A line's own break is not drawn (it ends the line); any other control or format
        // character, or one beyond the basic plane, has widths of the layout's own.
        if (cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph) {
            if (i == n - 1) break;
            return refuse("a break inside a run"), 0;
        }
        if (cat == QChar::Other_Control || cat == QChar::Other_Format || cat == QChar::Other_Surrogate || c.isSurrogate())
            return refuse("a control character or one beyond the basic plane"), 0;
        // Scripts the layout may shape, marks it may place and text right to left are laid
        // out by rules of its own.
        const QChar::Script script = c.script();
        if ((script != QChar::Script_Common && script != QChar::Script_Latin && script != QChar::Script_Greek &&
             script != QChar::Script_Cyrillic) ||
            c.isMark() || c.direction() == QChar::DirR || c.direction() == QChar::DirAL || c.direction() == QChar::DirRLE ||
            c.direction() == QChar::DirRLO || c.direction() == QChar::DirRLI)
            return refuse("text of a script laid out by rules of its own"), 0;
        uint16_t& g = font.glyphs[c.unicode()];
        if (g == SizedFont::kUnknown) {
            quint32 index = 0;
            int count = 1;
            font.raw.glyphIndexesForChars(&c, 1, &index, &count);
            g = count == 1 && index > 0 && index < static_cast<quint32>(face.glyphCount) ? static_cast<uint16_t>(index) : 0;
        }
        if (g == 0) return refuse("a character its face has no glyph of"), 0;
        glyphRun_.push_back(g);
        if (face.code[g] == 0) {
            if (face.glyphs.size() >= 0xFFFF) return refuse("more glyphs than a font holds"), 0;
            face.code[g] = static_cast<uint16_t>(face.glyphs.size());
            face.glyphs.push_back(g);
            face.unicode[g] = c.unicode();
        }
    }
    if (glyphRun_.empty()) return 0;
    const double size = font.raw.pixelSize();
    if (size <= 0) return refuse("a font of no size"), 0;
    // Each glyph's advance at this size against the widths' table: where they differ (another
    // size than the basis) the run says by how much, so every glyph stands where the layout put it.
    // A difference under a thousandth of an em is carried to the next glyph rather than written,
    // so no glyph strays by more than that and the run holds only the moves that show.
    adjust_.assign(glyphRun_.size(), 0.0);
    bool adjusted = false;
    double width = 0, carried = 0;
    for (std::size_t i = 0; i < glyphRun_.size(); ++i) {
        const quint32 g = glyphRun_[i];
        float& advance = font.advances[g];
        if (advance < 0) {
            QPointF a;
            font.raw.advancesForGlyphIndexes(&g, &a, 1);
            advance = static_cast<float>(a.x());
        }
        width += advance;
        carried += face.widthOf(g) - advance * 1000.0 / size;
        if (std::fabs(carried) >= 1.0 && i + 1 < glyphRun_.size()) adjust_[i] = carried, carried = 0, adjusted = true;
    }
    prepare();
    if (!inText_) {
        page_ += "BT\n";
        inText_ = true;
        textFace_ = -1;
    }
    setFill(color);
    if (textFace_ != font.face || textSize_ != size) {
        textFace_ = font.face;
        textSize_ = size;
        page_ += "/F";
        addInt(page_, font.face + 1);
        page_ += ' ';
        addNumber(page_, size);
        page_ += " Tf\n";
    }
    addNumber(page_, scaleX * kx_);
    page_ += " 0 0 ";
    addNumber(page_, scaleY * ky_);
    page_ += ' ';
    addNumber(page_, x(p.x()));
    page_ += ' ';
    addNumber(page_, y(p.y()));
    page_ += " Tm\n";
    if (!adjusted) {
        page_ += '<';
        for (quint32 g : glyphRun_) addHex4(page_, face.code[g]);
        page_ += "> Tj\n";
        return width;
    }
    page_ += "[<";
    for (std::size_t i = 0; i < glyphRun_.size(); ++i) {
        addHex4(page_, face.code[glyphRun_[i]]);
        if (adjust_[i] != 0.0 && i + 1 < glyphRun_.size()) {
            page_ += "> ";
            addNumber(page_, adjust_[i]);
            page_ += " <";
        }
    }
    page_ += ">] TJ\n";
    return width;
}

// The font objects of a face: the composite font, its glyph font with its widths, the
// descriptor with the embedded file, and the map of its codes back to text.
void writeFace(PdfFile& pdf, int fontId, Face& face, int index) {
    const int cid = pdf.reserve(), descriptor = pdf.reserve(), file = pdf.reserve(), toUnicode = pdf.reserve();
    // A subset's name carries a tag of six capitals of its own.
    std::string tag = "VTAAAA";
    tag[4] = char('A' + index / 26 % 26);
    tag[5] = char('A' + index % 26);
    const std::string name = tag + "+" + (face.name.empty() ? std::string("Face") : face.name);
    pdf.object(fontId, "<<\n/Type /Font\n/Subtype /Type0\n/BaseFont /" + name + "\n/Encoding /Identity-H\n/DescendantFonts [" +
                           std::to_string(cid) + " 0 R]\n/ToUnicode " + std::to_string(toUnicode) + " 0 R\n>>");
    std::string widths = "[";
    for (std::size_t code = 1; code < face.glyphs.size(); ++code) {
        addInt(widths, static_cast<long long>(code));
        widths += " [";
        addNumber(widths, face.widthOf(face.glyphs[code]));
        widths += "]\n";
    }
    widths += "]";
    pdf.object(cid, "<<\n/Type /Font\n/Subtype /CIDFontType2\n/BaseFont /" + name +
                        "\n/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>\n/FontDescriptor " +
                        std::to_string(descriptor) + " 0 R\n/CIDToGIDMap /Identity\n/DW 0\n/W " + widths + "\n>>");
    const QByteArray head = face.basis.fontTable("head"), hhea = face.basis.fontTable("hhea");
    const double em = std::max<uint16_t>(1, fontU16(head, 18)), k = 1000.0 / em;
    std::string d = "<<\n/Type /FontDescriptor\n/FontName /" + name + "\n/Flags 4\n/FontBBox [";
    for (int i = 0; i < 4; ++i) {
        addNumber(d, fontS16(head, 36 + 2 * i) * k);
        d += i < 3 ? " " : "]";
    }
    d += "\n/ItalicAngle ";
    addNumber(d, face.basis.style() == QFont::StyleNormal ? 0.0 : -12.0);
    d += "\n/Ascent ";
    addNumber(d, fontS16(hhea, 4) * k);
    d += "\n/Descent ";
    addNumber(d, fontS16(hhea, 6) * k);
    d += "\n/CapHeight ";
    addNumber(d, fontS16(hhea, 4) * k);
    d += "\n/StemV 80\n/FontFile2 " + std::to_string(file) + " 0 R\n>>";
    pdf.object(descriptor, d);
    const std::string font = subsetFont(face.basis, face.glyphs);
    pdf.stream(file, font, "/Length1 " + std::to_string(font.size()) + "\n");
    std::string map =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) "
        "/Supplement 0 >> def\n/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n<0000> <FFFF>\n"
        "endcodespacerange\n";
    std::vector<uint16_t> codes;
    for (std::size_t code = 1; code < face.glyphs.size(); ++code)
        if (face.unicode[face.glyphs[code]]) codes.push_back(static_cast<uint16_t>(code));
    for (std::size_t from = 0; from < codes.size(); from += 100) {
        const std::size_t to = std::min(codes.size(), from + 100);
        addInt(map, static_cast<long long>(to - from));
        map += " beginbfchar\n";
        for (std::size_t i = from; i < to; ++i) {
            map += '<';
            addHex4(map, codes[i]);
            map += "> <";
            addHex4(map, static_cast<unsigned>(face.unicode[face.glyphs[codes[i]]]));
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    pdf.stream(toUnicode, map);
}

// The pages' content in the order Qt's layout draws it: the root frame's blocks and frames.
// A block of plain text is drawn here, line by line and run by run, as the layout would draw
// it (a fifth of the drawing time went to the layout finding each run's format and font again);
// anything else (a table, a block with a background, a list, a rule, a run shaded, lined or
// lifted) is drawn by the layout itself, its drawing bounded to that part's own rows.
class PageContent {
public:
    PageContent(QTextDocument& doc, PdfEngine& engine) : engine_(engine), layout_(doc.documentLayout()) {
        for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
            Part part;
            if (QTextFrame* frame = it.currentFrame()) {
                part.rect = layout_->frameBoundingRect(frame);
            } else {
                part.block = it.currentBlock();
                const QTextLayout* tl = part.block.layout();
                part.rect = tl->boundingRect().translated(tl->position());
                part.plain = plainBlock(part.block);
            }
            parts_.push_back(part);
        }
    }

    // `byLayout`: every part as the layout draws it (what the lines drawn here are held to).
    void draw(QPainter& painter, const QRectF& pageRect, bool byLayout) {
        if (byLayout) return layoutDraw(painter, pageRect, pageRect);
        while (first_ < parts_.size() && parts_[first_].rect.bottom() < pageRect.top()) ++first_;
        for (std::size_t i = first_; i < parts_.size() && parts_[i].rect.top() <= pageRect.bottom(); ++i) {
            const Part& part = parts_[i];
            if (part.rect.bottom() < pageRect.top()) continue;
            if (part.plain) {
                drawLines(part.block, pageRect);
                continue;
            }
            // Bounded just inside its own rows, so that the parts beside it, which touch them at
            // most, are not drawn again.
            QRectF band = part.rect & pageRect;
            band.adjust(0, kInside, 0, -kInside);
            band.setLeft(pageRect.left());
            band.setRight(pageRect.right());
            if (band.height() > 0) layoutDraw(painter, pageRect, band);
        }
    }

private:
    static constexpr qreal kInside = 1.0 / 256;
    struct Part {
        QTextBlock block;  // none: a frame
        QRectF rect;
        bool plain = false;
    };

    void layoutDraw(QPainter& painter, const QRectF& pageRect, const QRectF& clip) {
        painter.save();
        painter.translate(0, -pageRect.top());
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = clip;
        ctx.palette.setColor(QPalette::Text, Qt::black);
        layout_->draw(&painter, ctx);
        painter.restore();
    }

    // Text and nothing else: no background, list, rule or object, and runs of a plain colour
    // with nothing drawn beside their glyphs.
    static bool plainBlock(const QTextBlock& b) {
        const QTextBlockFormat f = b.blockFormat();
        if (f.hasProperty(QTextFormat::BackgroundBrush) || f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth) || b.textList() ||
            !b.isVisible() || b.layout()->preeditAreaText().size() || !b.layout()->formats().isEmpty() ||
            b.textDirection() != Qt::LeftToRight || (f.alignment() & Qt::AlignJustify))
            return false;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            if (c.hasProperty(QTextFormat::BackgroundBrush) || c.hasProperty(QTextFormat::TextOutline) || c.fontUnderline() ||
                c.fontOverline() || c.fontStrikeOut() || c.underlineStyle() != QTextCharFormat::NoUnderline ||
                c.verticalAlignment() != QTextCharFormat::AlignNormal || c.isImageFormat() || c.objectType() != QTextFormat::NoObject ||
                (c.hasProperty(QTextFormat::ForegroundBrush) &&
                 (c.foreground().style() != Qt::SolidPattern || c.foreground().color().alpha() != 255)))
                return false;
        }
        return true;
    }

    // Spaces the layout leaves out at a line's end: not a tab, a break or a space that holds
    // its neighbours together.
    static bool trailing(QChar c) {
        return c.isSpace() && c != u'\t' && c != QChar::LineSeparator && c != QChar::ParagraphSeparator &&
               c.decompositionTag() != QChar::NoBreak;
    }

    // `x` moved on to the first tab stop after it, the stops counted from the line's start in
    // the layout's 64ths of a unit (cut, not rounded); false where the stop is not a left one,
    // whose place depends on the text after it.
    static bool nextTabStop(const QList<QTextOption::Tab>& tabs, qreal distance, qreal lineX, qreal& x) {
        const auto fixed = [](qreal v) { return std::trunc(v * 64.0) / 64.0; };
        const qreal from = x - lineX;
        for (const QTextOption::Tab& tab : tabs) {
            if (fixed(tab.position) <= from) continue;
            if (tab.type != QTextOption::LeftTab) return false;
            x = lineX + fixed(tab.position);
            return true;
        }
        const qreal step = distance > 0 ? fixed(distance) : 80;
        x = lineX + (std::floor(from / step) + 1) * step;
        return true;
    }

    // The block's lines that the page's clip takes, as QTextLayout::draw takes them; each run
    // ends at a change of format, a tab (which draws nothing) or the line's own break.
    void drawLines(const QTextBlock& block, const QRectF& pageRect) {
        const QTextLayout* tl = block.layout();
        const QPointF at = tl->position();
        const QString text = block.text();
        struct Run {
            int from, to;
            QTextCharFormat format;
        };
        std::vector<Run> runs;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            runs.push_back({f.position() - block.position(), f.position() - block.position() + f.length(), f.charFormat()});
        }
        engine_.dropClip();
        const bool left = !(block.blockFormat().alignment() & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify));
        const QList<QTextOption::Tab> tabs = tl->textOption().tabs();
        const qreal tabDistance = tl->textOption().tabStopDistance();
        // The lines QTextLayout::draw takes for a clip: from the last line above it (which the
        // page's clip hides) to the last that starts in it.
        const qreal clipTop = pageRect.top() - at.y(), clipBottom = pageRect.bottom() - at.y();
        int firstLine = 0, lastLine = tl->lineCount();
        for (int n = 0; n < tl->lineCount(); ++n) {
            const QTextLine line = tl->lineAt(n);
            if (line.y() > clipBottom) {
                lastLine = n;
                break;
            }
            if (line.y() + line.height() < clipTop) firstLine = n;
        }
        std::size_t run = 0;
        for (int n = firstLine; n < lastLine; ++n) {
            const QTextLine line = tl->lineAt(n);
            const qreal baseline = at.y() + line.y() + line.ascent() - pageRect.top();
            // The spaces a line ends in, as the layout draws them: none where it wraps, one
            // before its own break, all at the end of the block.
            const int start = line.textStart();
            int end = start + line.textLength();
            if (end > start && (text[end - 1] == QChar::LineSeparator || text[end - 1] == QChar::ParagraphSeparator)) {
                --end;
                while (end - start >= 2 && trailing(text[end - 1]) && trailing(text[end - 2])) --end;
            } else if (end < text.size()) {
                while (end > start && trailing(text[end - 1])) --end;
            }
            qreal x = line.x();
            bool known = left;
            for (int from = line.textStart(); from < end;) {
                while (run + 1 < runs.size() && runs[run].to <= from) ++run;
                while (run > 0 && runs[run].from > from) --run;
                const Run& r = runs[run];
                int to = std::min(end, r.to);
                for (int k = from; k < to; ++k) {
                    const QChar c = text[k];
                    if (c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
                        to = k;
                        break;
                    }
                }
                if (to > from) {
                    // Where the layout put the run: a run after another stands at its end, one
                    // after a left tab at the stop; any other the layout is asked for.
                    if (!known) {
                        int cursor = from;
                        x = line.cursorToX(&cursor);
                    }
                    const QRgb color = r.format.hasProperty(QTextFormat::ForegroundBrush) ? r.format.foreground().color().rgb() : qRgb(0, 0, 0);
                    x += engine_.drawRun(QPointF(at.x() + x, baseline), 1, 1, QStringView(text).mid(from, to - from), r.format.font(), color);
                    known = true;
                    from = to;
                } else {
                    // The tab or break itself: after a tab at a left-aligned line's known place
                    // the next left tab stop, as the layout finds it.
                    known = known && text[from] == u'\t' && nextTabStop(tabs, tabDistance, line.x(), x);
                    ++from;
                }
            }
        }
    }

    PdfEngine& engine_;
    QAbstractTextDocumentLayout* layout_;
    std::vector<Part> parts_;
    std::size_t first_ = 0;
};

}  // namespace

PdfPages documentPdf(QTextDocument& doc, const QPageLayout& page, const PdfInfo& info, PdfDrawing drawing) {
    PdfPages out;
    const QSizeF body = doc.pageSize();
    if (!(body.width() > 0) || !(body.height() > 0) || body.height() >= INT_MAX) {
        out.notWritten = QStringLiteral("a document without pages");
        return out;
    }
    const QRectF full = page.fullRect(QPageLayout::Point);
    const QRectF paintInches = page.paintRect(QPageLayout::Inch);
    const QRectF paint(paintInches.left() * 72.0, paintInches.top() * 72.0, paintInches.width() * 72.0, paintInches.height() * 72.0);
    const int pages = doc.pageCount();
    PdfEngine engine(paint, full.size(), body);
    PdfDevice device(&engine, body, body.width() / paintInches.width(), body.height() / paintInches.height());

    PdfFile pdf;
    const int catalog = pdf.reserve(), tree = pdf.reserve(), infoId = pdf.reserve(), resources = pdf.reserve();
    std::vector<int> kids;
    {
        QPainter painter(&device);
        std::string media = "/MediaBox [0 0 ";
        addNumber(media, full.width());
        media += ' ';
        addNumber(media, full.height());
        media += "]";
        PageContent content(doc, engine);
        for (int i = 0; i < pages && !engine.refused(); ++i) {
            // As QTextDocument::print draws a page of a paginated document.
            engine.beginPage();
            content.draw(painter, QRectF(0, i * body.height(), body.width(), body.height()), drawing == PdfDrawing::ByLayout);
            const int pageId = pdf.reserve(), contents = pdf.reserve();
            pdf.stream(contents, engine.endPage());
            pdf.object(pageId, "<<\n/Type /Page\n/Parent " + std::to_string(tree) + " 0 R\n" + media + "\n/Resources " +
                                   std::to_string(resources) + " 0 R\n/Contents " + std::to_string(contents) + " 0 R\n>>");
            kids.push_back(pageId);
        }
    }
    if (engine.refused()) {
        out.notWritten = engine.why();
        return out;
    }
    std::string fonts = "<<\n/Font <<\n";
    std::vector<int> fontIds;
    for (std::size_t i = 0; i < engine.faces().size(); ++i) {
        fontIds.push_back(pdf.reserve());
        fonts += "/F" + std::to_string(i + 1) + " " + std::to_string(fontIds.back()) + " 0 R\n";
    }
    fonts += ">>\n>>";
    for (std::size_t i = 0; i < engine.faces().size(); ++i) writeFace(pdf, fontIds[i], engine.faces()[i], static_cast<int>(i));
    pdf.object(resources, fonts);
    std::string kidList = "<<\n/Type /Pages\n/Kids [";
    for (std::size_t i = 0; i < kids.size(); ++i) kidList += (i ? " " : "") + std::to_string(kids[i]) + " 0 R";
    kidList += "]\n/Count " + std::to_string(kids.size()) + "\n>>";
    pdf.object(tree, kidList);
    pdf.object(catalog, "<<\n/Type /Catalog\n/Pages " + std::to_string(tree) + " 0 R\n>>");
    const QString made = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss"));
    pdf.object(infoId, "<<\n/Title " + textString(info.title) + "\n/Creator " + textString(info.creator) + "\n/Producer " +
                           textString(info.creator) + "\n/CreationDate (D:" + made.toStdString() + "Z)\n>>");
    out.bytes = pdf.finish(catalog, infoId);
    out.pages = pages;
    return out;
}

}  // namespace vt::reports
