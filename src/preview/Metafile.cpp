/*
 * Writes enhanced metafiles and plays them back on a QPainter. TMetafileCanvas has libuemf build
 * each record and appends it to one byte array; the header goes in first, and finish() puts in the
 * totals once the closing record is there. playMetafile checks the header and hands the bytes to
 * Player, which walks the records in order, keeps the state they set and draws lines, rectangles
 * and text. Playing stops at the first record that fails a check, and what was drawn before it
 * stays.
 */
#include "Metafile.h"

#include "EmfEof.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

extern "C" {
#include <uemf.h>
#include <uemf_safe.h>
}

namespace {

// Fixed slots in the metafile's handle table. Each is used again for the next font or pen, so at
// most one of each exists at a time.
constexpr uint32_t kFontHandle = 1;
constexpr uint32_t kPenHandle = 2;

// Clamps instead of wrapping: 2147483647 + 10, summed in 64 bits, gives 2147483647.
int32_t saturated(qint64 v)
{
    return int32_t(std::clamp<qint64>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Right and bottom come from the width and height, because QRect::right() is one less: left 10 and
// width 5 give 15, not 14. The player reads the edges back as exclusive.
U_RECTL rectOf(const QRect& r)
{
    return rectl_set(pointl_set(r.left(), r.top()),
                     pointl_set(saturated(qint64(r.left()) + r.width()), saturated(qint64(r.top()) + r.height())));
}

U_COLORREF colourOf(const QColor& c)
{
    return colorref3_set(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

// memcpy, because p need not be aligned for a 32-bit read. The caller makes sure that four bytes
// are there.
quint32 readU32(const char* p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

TMetafileCanvas::TMetafileCanvas(QSize logicalSize, QSize devicePixels, QSize frameHiMetric) : logical_(logicalSize)
{
    // Sizes of zero or below become 1, so that no extent written below is empty.
    const QSize dev(qMax(1, devicePixels.width()), qMax(1, devicePixels.height()));
    const QSize frame(qMax(1, frameHiMetric.width()), qMax(1, frameHiMetric.height()));
    // Bounds and frame include their last unit: 800 pixels run from 0 to 799. The player adds the
    // 1 back when it measures the frame.
    const U_RECTL bounds = rectl_set(pointl_set(0, 0), pointl_set(dev.width() - 1, dev.height() - 1));
    const U_RECTL frameRect = rectl_set(pointl_set(0, 0), pointl_set(frame.width() - 1, frame.height() - 1));
    // The reference device is exactly the page: its pixels over its millimetres.
    append(U_EMRHEADER_set(bounds, frameRect, nullptr, 0, nullptr, sizel_set(dev.width(), dev.height()),
                           sizel_set(qMax(1, frame.width() / 100), qMax(1, frame.height() / 100)), 0));
    // Whole millimetres are too coarse to place a page's pixels; micrometres keep the frame exact.
    auto* header = reinterpret_cast<U_EMRHEADER*>(bytes_.data());
    // A frame of 21000 hundredths of a millimetre becomes 210000 micrometres. The header pointer
    // leads into bytes_ and holds only until the next append(), which may move the array.
    if (header->emr.nSize >= sizeof(U_EMRHEADER))
        header->szlMicrometers =
            sizel_set(saturated(qint64(frame.width()) * 10), saturated(qint64(frame.height()) * 10));
    // The mapping mode comes before the extents, which have no effect in the fixed modes. A
    // logical width of 2000 on 1000 pixels then halves every x. The null brush leaves rectangles
    // unfilled.
    append(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    append(U_EMRSETWINDOWEXTEX_set(sizel_set(qMax(1, logicalSize.width()), qMax(1, logicalSize.height()))));
    append(U_EMRSETVIEWPORTEXTEX_set(sizel_set(dev.width(), dev.height())));
    append(U_EMRSETBKMODE_set(U_TRANSPARENT));
    append(U_EMRSETTEXTALIGN_set(U_TA_TOP));
    append(U_EMRSELECTOBJECT_set(U_NULL_BRUSH));
}

TMetafileCanvas::~TMetafileCanvas() = default;

// Takes over a malloc'ed record: copies the nSize bytes, counts it and frees it. A null record
// adds nothing and is not counted, so the totals in finish() match the bytes.
void TMetafileCanvas::append(char* record)
{
    if (!record)
        return;
    const auto* emr = reinterpret_cast<const U_EMR*>(record);
    bytes_.append(record, int(emr->nSize));
    ++records_;
    std::free(record);
}

void TMetafileCanvas::setFont(const QFont& font, int height)
{
    font_ = font;
    // Kept for textOut, which measures the text at this height.
    fontHeight_ = height;
    uint16_t face[U_LF_FACESIZE] = {};
    // Cut to leave room for the closing zero, which the zeroed array supplies.
    const QString family = font.family().left(U_LF_FACESIZE - 1);
    std::memcpy(face, family.utf16(), size_t(family.size()) * 2);
    // A negative height asks for the height of the characters, a positive one for that of the
    // whole cell. The former agrees with the pixel size textOut measures with.
    const U_LOGFONT lf =
        logfont_set(-qMax(1, height), 0, 0, 0, font.bold() ? U_FW_BOLD : U_FW_NORMAL, font.italic() ? 1 : 0,
                    font.underline() ? 1 : 0, font.strikeOut() ? 1 : 0, U_DEFAULT_CHARSET, 0, 0, 0, 0, face);
    if (haveFont_) {
        append(U_EMRSELECTOBJECT_set(U_STOCK_OBJECT | 13)); // SYSTEM_FONT, so the old font can go
        append(U_EMRDELETEOBJECT_set(kFontHandle));
    }
    append(U_EMREXTCREATEFONTINDIRECTW_set(kFontHandle, reinterpret_cast<const char*>(&lf), nullptr));
    append(U_EMRSELECTOBJECT_set(kFontHandle));
    haveFont_ = true;
}

void TMetafileCanvas::setPen(const QColor& colour, int width)
{
    // The stock pen is selected first because a pen in use cannot be deleted; after that the slot
    // is free for the new one.
    if (havePen_) {
        append(U_EMRSELECTOBJECT_set(U_BLACK_PEN));
        append(U_EMRDELETEOBJECT_set(kPenHandle));
    }
    U_POINT w;
    w.x = width;
    // For a logical pen only x carries the width.
    w.y = 0;
    append(U_EMRCREATEPEN_set(kPenHandle, logpen_set(U_PS_SOLID, w, colourOf(colour))));
    append(U_EMRSELECTOBJECT_set(kPenHandle));
    havePen_ = true;
}

void TMetafileCanvas::setTextColor(const QColor& colour)
{
    append(U_EMRSETTEXTCOLOR_set(colourOf(colour)));
}

void TMetafileCanvas::moveTo(int x, int y)
{
    append(U_EMRMOVETOEX_set(pointl_set(x, y)));
}

void TMetafileCanvas::lineTo(int x, int y)
{
    append(U_EMRLINETO_set(pointl_set(x, y)));
}

void TMetafileCanvas::rectangle(const QRect& r)
{
    append(U_EMRRECTANGLE_set(rectOf(r)));
}

void TMetafileCanvas::textOut(int x, int y, const QString& text, const QRect* clip)
{
    if (text.isEmpty())
        return;
    // Sized in logical units, so the measured advances are in the units the record needs.
    QFont f = font_;
    f.setPixelSize(qMax(1, fontHeight_));
    const QFontMetricsF fm(f);
    // One advance per UTF-16 unit goes into the record, so another player can space the text as
    // measured here and not by its own font.
    std::vector<uint32_t> dx(size_t(text.size()));
    for (int i = 0; i < text.size(); ++i)
        dx[size_t(i)] = uint32_t(qRound(fm.horizontalAdvance(text.at(i))));
    const U_RECTL rcl = clip ? rectOf(*clip) : rectl_set(pointl_set(0, 0), pointl_set(0, 0));
    std::vector<uint16_t> chars(text.utf16(), text.utf16() + text.size());
    char* et = emrtext_set(pointl_set(x, y), U_NUM_STR(text.size()), 2, chars.data(), clip ? U_ETO_CLIPPED : 0, rcl,
                           dx.data());
    // The bounds of the record: the text's box, cut to the clip when there is one.
    const QRect box(x, y, qRound(fm.horizontalAdvance(text)), qRound(fm.height()));
    append(U_EMREXTTEXTOUTW_set(rectOf(clip ? box.intersected(*clip) : box), U_GM_COMPATIBLE, 1.0f, 1.0f,
                                reinterpret_cast<PU_EMRTEXT>(et)));
    // append() freed the record only; the text block is an allocation of its own.
    std::free(et);
}

// Closes the metafile at the first call; later calls return the same bytes. Nothing may be drawn
// afterwards, as the record would lie behind the closing one and outside the totals.
QByteArray TMetafileCanvas::finish()
{
    if (!finished_) {
        if (haveFont_)
            append(U_EMRDELETEOBJECT_set(kFontHandle));
        if (havePen_)
            append(U_EMRDELETEOBJECT_set(kPenHandle));
        append(emfEofRecord());
        // Fetched after the last append(), which may have moved the array.
        auto* header = reinterpret_cast<U_EMRHEADER*>(bytes_.data());
        header->nBytes = uint32_t(bytes_.size());
        header->nRecords = uint32_t(records_);
        header->nHandles = 3; // slot 0 is reserved, then the font and the pen
        finished_ = true;
    }
    return bytes_;
}

// Returns the size the header claims, which may differ from data.size(); 0 stands for data that is
// no metafile.
quint32 metafileSize(const QByteArray& data)
{
    // The 8 bytes are szlMicrometers, the last field, which older headers lack.
    if (data.size() < int(sizeof(U_EMRHEADER) - 8))
        return 0;
    const char* p = data.constData();
    if (readU32(p) != U_EMR_HEADER || readU32(p + 40) != U_ENHMETA_SIGNATURE)
        return 0;
    return readU32(p + 48);
}

namespace {

// What a page may ask of the painter. Beyond these Qt's font engine and rasteriser
// fail (a glyph drawn ten million times wider than high overruns the glyph cache),
// and nothing a page shows lies there.
constexpr double kMinScale = 1e-6; // device pixels per logical unit
constexpr double kMaxScale = 1e4;
constexpr double kMaxAspect = 100;        // x scale over y scale, either way
constexpr double kDeviceMargin = 1024;    // pixels around the device that are still drawn into
constexpr double kDeviceLimit = 1 << 22;  // no device coordinate beyond this
constexpr qint64 kMaxFontUnits = 1 << 20; // character height in logical units
constexpr double kMinGlyphPixels = 0.05;  // character height on the device
constexpr double kMaxGlyphPixels = 4096;
constexpr double kMaxPenPixels = 4096;

// An entry of the handle table; kind tells which member counts. fontHeight keeps the full height,
// since the pixel size of the font is capped at kMaxFontUnits.
struct Object {
    enum Kind { Pen, Brush, Font } kind;
    QPen pen;
    QBrush brush;
    QFont font;
    qint64 fontHeight = 0;
};

// The records the player draws or keeps state from; every other record is skipped unread.
bool playedRecord(quint32 type)
{
    // Must agree with the switch in record(): a type missing here never gets there. The header and
    // the closing record are handled by play() itself.
    switch (type) {
    case U_EMR_SETMAPMODE:
    case U_EMR_SETWINDOWEXTEX:
    case U_EMR_SETWINDOWORGEX:
    case U_EMR_SETVIEWPORTEXTEX:
    case U_EMR_SETVIEWPORTORGEX:
    case U_EMR_MOVETOEX:
    case U_EMR_LINETO:
    case U_EMR_RECTANGLE:
    case U_EMR_CREATEPEN:
    case U_EMR_CREATEBRUSHINDIRECT:
    case U_EMR_EXTCREATEFONTINDIRECTW:
    case U_EMR_SELECTOBJECT:
    case U_EMR_DELETEOBJECT:
    case U_EMR_SETTEXTCOLOR:
    case U_EMR_SETTEXTALIGN:
    case U_EMR_EXTTEXTOUTW:
        return true;
    default:
        return false;
    }
}

// A record's rectangle: right and bottom are exclusive.
QRectF rectOf(const U_RECTL& r)
{
    return QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom));
}

// The part of the segment a-b inside `area` (Liang-Barsky); false when none is.
bool clipLine(QPointF& a, QPointF& b, const QRectF& area)
{
    // t0 and t1 mark where the segment enters and leaves the area. For a = (-10, 5), b = (10, 5)
    // and an area from 0 to 20 both ways, the left edge gives t = -10 / -20 = 0.5 and the right
    // edge 30 / 20 = 1.5, so t runs from 0.5 to 1: a becomes (0, 5) and b stays.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - area.left(), area.right() - a.x(), a.y() - area.top(), area.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is outside it as a whole or not at all, and the
        // division below would be by zero.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Kept because a is overwritten before b is worked out from it.
    const QPointF from = a;
    a = from + QPointF(dx, dy) * t0;
    b = from + QPointF(dx, dy) * t1;
    return true;
}

// Replays the records onto one painter. State records change the members, mapping records also
// call updateTransform(), and drawing records use what is set at that moment. usable_ starts as
// false, so nothing is drawn before a mapping has passed its checks.
class Player {
public:
    Player(QPainter& p, const QRectF& target) : p_(p), target_(target) {}

    void play(const QByteArray& emf)
    {
        const char* base = emf.constData();
        const qsizetype size = emf.size();
        qsizetype at = 0;
        // Every record opens with its type and its length, 8 bytes together.
        while (at + 8 <= size) {
            const quint32 type = readU32(base + at);
            const quint32 n = readU32(base + at + 4);
            // A length of 0 would loop for ever, and one beyond the rest would read past the data.
            // For the same reason n is compared in 64 bits.
            if (n < 8 || n % 4 != 0 || n > quint64(size - at))
                return;
            if (type == U_EMR_EOF)
                return;
            if (type != U_EMR_HEADER && !playedRecord(type)) {
                at += n;
                continue;
            }
            // Records are copied so that libuemf's checks and our reads stay inside the record.
            const QByteArray rec(base + at, qsizetype(n));
            if (type == U_EMR_HEADER ? !header(rec) : !U_emf_record_safe(rec.constData()))
                return;
            if (type != U_EMR_HEADER)
                record(type, rec.constData());
            at += n;
        }
    }

private:
    bool header(const QByteArray& rec)
    {
        // 88 bytes reach up to szlMillimeters; the later micrometres are read only when the
        // header's length covers them.
        if (rec.size() < 88)
            return false;
        const auto* h = reinterpret_cast<const U_EMRHEADER*>(rec.constData());
        const double devW = qMax(1, h->szlDevice.cx), devH = qMax(1, h->szlDevice.cy);
        double mmW = qMax(1, h->szlMillimeters.cx), mmH = qMax(1, h->szlMillimeters.cy);
        if (h->emr.nSize >= sizeof(U_EMRHEADER) && h->szlMicrometers.cx > 0 && h->szlMicrometers.cy > 0) {
            mmW = h->szlMicrometers.cx / 1000.0;
            mmH = h->szlMicrometers.cy / 1000.0;
        }
        // The frame (0.01 mm) in reference-device pixels fills the target; wide, as the
        // corners of a damaged header may lie 2^32 apart.
        const double frameW = (double(h->rclFrame.right) - h->rclFrame.left + 1) / 100.0 * devW / mmW;
        // A frame from 0 to 29699 on a device of 1000 pixels over 297 mm gives 29700 / 100 * 1000
        // / 297 = 1000 pixels; a target 500 high then makes sy_ 0.5.
        const double frameH = (double(h->rclFrame.bottom) - h->rclFrame.top + 1) / 100.0 * devH / mmH;
        frameLeft_ = h->rclFrame.left / 100.0 * devW / mmW;
        frameTop_ = h->rclFrame.top / 100.0 * devH / mmH;
        sx_ = target_.width() / qMax(1.0, frameW);
        sy_ = target_.height() / qMax(1.0, frameH);
        // The defaults of a fresh device context: a thin black pen and a white brush. Cosmetic
        // keeps the line thin at any scale.
        pen_ = QPen(Qt::black, 0);
        pen_.setCosmetic(true);
        brush_ = QBrush(Qt::white);
        updateTransform();
        return true;
    }

    void updateTransform()
    {
        // Built anew after each change. QTransform applies the last step first: a point loses the
        // window origin, is scaled by viewport over window extent, gains the viewport origin and
        // then goes from device pixels to the target. With extents 2000 and 1000, sx_ 0.5 and all
        // origins 0, x = 400 becomes 200, then 100.
        QTransform t;
        t.translate(target_.left(), target_.top());
        t.scale(sx_, sy_);
        t.translate(-frameLeft_, -frameTop_);
        // In the other modes one logical unit counts as one device pixel, and only the window
        // origin applies.
        if (mapMode_ == U_MM_ANISOTROPIC || mapMode_ == U_MM_ISOTROPIC) {
            t.translate(vOrg_.x(), vOrg_.y());
            t.scale(double(vExt_.width()) / qMax(1, wExt_.width()), double(vExt_.height()) / qMax(1, wExt_.height()));
        }
        t.translate(-double(wOrg_.x()), -double(wOrg_.y()));
        // Replaces the painter's own transform, which playMetafile saves and restores.
        p_.setTransform(t);
        // Absolute, because a negative viewport extent mirrors the axis.
        scaleX_ = std::abs(t.m11());
        scaleY_ = std::abs(t.m22());
        const bool finite =
            std::isfinite(scaleX_) && std::isfinite(scaleY_) && std::isfinite(t.dx()) && std::isfinite(t.dy());
        // Scales of 50 and 0.2 are each in range, but at 250 to 1 they exceed kMaxAspect and are
        // refused. The comparisons by product need no division.
        usable_ = finite && scaleX_ >= kMinScale && scaleY_ >= kMinScale && scaleX_ <= kMaxScale &&
                  scaleY_ <= kMaxScale && scaleX_ <= kMaxAspect * scaleY_ && scaleY_ <= kMaxAspect * scaleX_;
        if (!usable_)
            return; // nothing is drawn until the mapping is sane again
        // What maps onto the device and a margin around it, in logical units; what
        // lies beyond is clipped away before Qt sees it.
        const QPaintDevice* device = p_.device();
        // For a device 800 pixels wide this runs from -1024 to 1824. A painter without a device
        // leaves just the margin.
        QRectF shown(-kDeviceMargin, -kDeviceMargin, (device ? device->width() : 0) + 2 * kDeviceMargin,
                     (device ? device->height() : 0) + 2 * kDeviceMargin);
        shown &= QRectF(-kDeviceLimit, -kDeviceLimit, 2 * kDeviceLimit, 2 * kDeviceLimit);
        // Keeps the logical coordinates within what an int holds, as the drawing calls for shapes
        // inside the area take integers.
        const double intLimit = 1 << 30;
        area_ = t.inverted().mapRect(shown) & QRectF(-intLimit, -intLimit, 2 * intLimit, 2 * intLimit);
    }

    // The pen, with a width the rasteriser can take.
    QPen drawingPen() const
    {
        QPen pen = pen_;
        // QPen itself takes no width beyond 16 bits.
        const double widest = std::min(kMaxPenPixels / std::max(scaleX_, scaleY_), 32767.0);
        // At a scale of 2 the limit is 4096 / 2 = 2048 logical units. A cosmetic pen does not grow
        // with the scale and is left alone.
        if (!pen.isCosmetic() && pen.widthF() > widest)
            pen.setWidthF(widest);
        return pen;
    }

    void line(QPoint from, QPoint to)
    {
        if (!usable_)
            return;
        p_.setPen(drawingPen());
        // The common case keeps its whole coordinates. Otherwise the line is cut to the area, or
        // left out when no part lies inside; the cut ends are fractions, hence QLineF.
        if (area_.contains(from) && area_.contains(to)) {
            p_.drawLine(from, to);
            return;
        }
        QPointF a(from), b(to);
        if (clipLine(a, b, area_))
            p_.drawLine(QLineF(a, b));
    }

    void rectangle(const U_RECTL& r)
    {
        if (!usable_)
            return;
        p_.setPen(drawingPen());
        p_.setBrush(brush_);
        const QRectF box = rectOf(r);
        // Normalised, since the corners of a record may be swapped and the width or height
        // negative.
        if (area_.contains(box.normalized())) {
            p_.drawRect(box.toRect());
            return;
        }
        const QRectF visible = box.normalized() & area_;
        if (!visible.isEmpty())
            p_.drawRect(visible);
    }

    // play() passes on only records that libuemf's check has accepted, and the casts below rely on
    // that.
    void record(quint32 type, const char* r)
    {
        switch (type) {
        case U_EMR_SETMAPMODE:
            mapMode_ = reinterpret_cast<const U_EMRSETMAPMODE*>(r)->iMode;
            updateTransform();
            break;
        case U_EMR_SETWINDOWEXTEX: {
            const auto& s = reinterpret_cast<const U_EMRSETWINDOWEXTEX*>(r)->szlExtent;
            wExt_ = QSize(s.cx, s.cy);
            updateTransform();
            break;
        }
        case U_EMR_SETWINDOWORGEX: {
            const auto& o = reinterpret_cast<const U_EMRSETWINDOWORGEX*>(r)->ptlOrigin;
            wOrg_ = QPoint(o.x, o.y);
            updateTransform();
            break;
        }
        case U_EMR_SETVIEWPORTEXTEX: {
            const auto& s = reinterpret_cast<const U_EMRSETVIEWPORTEXTEX*>(r)->szlExtent;
            vExt_ = QSize(s.cx, s.cy);
            updateTransform();
            break;
        }
        case U_EMR_SETVIEWPORTORGEX: {
            const auto& o = reinterpret_cast<const U_EMRSETVIEWPORTORGEX*>(r)->ptlOrigin;
            vOrg_ = QPoint(o.x, o.y);
            updateTransform();
            break;
        }
        case U_EMR_MOVETOEX: {
            const auto& pt = reinterpret_cast<const U_EMRMOVETOEX*>(r)->ptl;
            pos_ = QPoint(pt.x, pt.y);
            break;
        }
        case U_EMR_LINETO: {
            const auto& pt = reinterpret_cast<const U_EMRLINETO*>(r)->ptl;
            const QPoint to(pt.x, pt.y);
            line(pos_, to);
            // The end is the start of the next line, so a run of these records draws a connected
            // path.
            pos_ = to;
            break;
        }
        case U_EMR_RECTANGLE:
            rectangle(reinterpret_cast<const U_EMRRECTANGLE*>(r)->rclBox);
            break;
        case U_EMR_CREATEPEN: {
            const auto* c = reinterpret_cast<const U_EMRCREATEPEN*>(r);
            Object o{Object::Pen, {}, {}, {}, 0};
            const auto& lp = c->lopn;
            const QColor colour(lp.lopnColor.Red, lp.lopnColor.Green, lp.lopnColor.Blue);
            // The low four bits of the style hold the dash pattern. Only the null pen is told
            // apart; dashed and dotted pens are drawn solid.
            o.pen = (lp.lopnStyle & 0xF) == U_PS_NULL ? QPen(Qt::NoPen) : QPen(colour, std::max(0, lp.lopnWidth.x));
            // Width 1 or less stays one device pixel wide; a wider pen grows with the mapping.
            o.pen.setCosmetic(lp.lopnWidth.x <= 1);
            // A handle already in use gets the new object in place of the old.
            objects_.insert(c->ihPen, o);
            break;
        }
        case U_EMR_CREATEBRUSHINDIRECT: {
            const auto* c = reinterpret_cast<const U_EMRCREATEBRUSHINDIRECT*>(r);
            Object o{Object::Brush, {}, {}, {}, 0};
            const auto& lb = c->lb;
            // Hatched and patterned brushes fill with their plain colour.
            o.brush = lb.lbStyle == U_BS_NULL ? QBrush(Qt::NoBrush)
                                              : QBrush(QColor(lb.lbColor.Red, lb.lbColor.Green, lb.lbColor.Blue));
            objects_.insert(c->ihBrush, o);
            break;
        }
        case U_EMR_EXTCREATEFONTINDIRECTW: {
            const auto* c = reinterpret_cast<const U_EMREXTCREATEFONTINDIRECTW*>(r);
            const U_LOGFONT& lf = c->elfw.elfLogFont;
            int len = 0;
            // The name may fill the whole field without a closing zero.
            while (len < U_LF_FACESIZE && lf.lfFaceName[len])
                ++len;
            Object o{Object::Font, {}, {}, {}, 0};
            o.font = QFont(QString::fromUtf16(reinterpret_cast<const char16_t*>(lf.lfFaceName), len));
            o.font.setBold(lf.lfWeight >= 600);
            o.font.setItalic(lf.lfItalic);
            o.font.setUnderline(lf.lfUnderline);
            o.font.setStrikeOut(lf.lfStrikeOut);
            // The sign is dropped, so cell and character heights are treated alike. In 64 bits the
            // smallest 32-bit value has an absolute value too.
            o.fontHeight = std::max<qint64>(1, std::abs(qint64(lf.lfHeight)));
            o.font.setPixelSize(int(std::min(o.fontHeight, kMaxFontUnits)));
            objects_.insert(c->ihFont, o);
            break;
        }
        case U_EMR_SELECTOBJECT: {
            const quint32 ih = reinterpret_cast<const U_EMRSELECTOBJECT*>(r)->ihObject;
            // The top bit marks a stock object, which is not in objects_. An unknown handle
            // changes nothing.
            if (ih & U_STOCK_OBJECT)
                selectStock(ih);
            else if (objects_.contains(ih)) {
                // The selection copies the object, so deleting it later leaves the current pen,
                // brush or font as it is.
                const Object& o = objects_[ih];
                if (o.kind == Object::Pen)
                    pen_ = o.pen;
                else if (o.kind == Object::Brush)
                    brush_ = o.brush;
                else {
                    font_ = o.font;
                    fontHeight_ = o.fontHeight;
                }
            }
            break;
        }
        case U_EMR_DELETEOBJECT:
            objects_.remove(reinterpret_cast<const U_EMRDELETEOBJECT*>(r)->ihObject);
            break;
        case U_EMR_SETTEXTCOLOR: {
            const auto& c = reinterpret_cast<const U_EMRSETTEXTCOLOR*>(r)->crColor;
            textColour_ = QColor(c.Red, c.Green, c.Blue);
            break;
        }
        case U_EMR_SETTEXTALIGN:
            textAlign_ = reinterpret_cast<const U_EMRSETTEXTALIGN*>(r)->iMode;
            break;
        case U_EMR_EXTTEXTOUTW:
            text(r);
            break;
        default:
            break; // not drawn by our pages
        }
    }

    void selectStock(quint32 ih)
    {
        switch (ih) {
        case U_WHITE_BRUSH:
            brush_ = QBrush(Qt::white);
            break;
        case U_BLACK_BRUSH:
            brush_ = QBrush(Qt::black);
            break;
        case U_NULL_BRUSH:
            brush_ = QBrush(Qt::NoBrush);
            break;
        case U_BLACK_PEN:
            pen_ = QPen(Qt::black, 0);
            pen_.setCosmetic(true);
            break;
        case U_WHITE_PEN:
            pen_ = QPen(Qt::white, 0);
            pen_.setCosmetic(true);
            break;
        case U_NULL_PEN:
            pen_ = QPen(Qt::NoPen);
            break;
        // Stock fonts end up here and leave font_ unchanged; the canvas selects one only just
        // before it makes a new font.
        default:
            break;
        }
    }

    void text(const char* r)
    {
        const auto* t = reinterpret_cast<const U_EMREXTTEXTOUTW*>(r);
        const U_EMRTEXT& et = t->emrtext;
        const quint32 size = reinterpret_cast<const U_EMR*>(r)->nSize;
        // The characters must lie inside the record: offset 76 with 10 characters needs 96 bytes.
        // In 64 bits the sum cannot wrap.
        if (quint64(et.offString) + quint64(et.nChars) * 2 > size)
            return;
        const QPointF ref(et.ptlReference.x, et.ptlReference.y);
        // The reference point alone decides: when it lies outside the area, the whole text is left
        // out, even if part of it would reach in.
        if (!usable_ || !area_.contains(ref))
            return;
        // The font's pixel size is capped at this value, so a greater height would come out too
        // small.
        if (fontHeight_ > kMaxFontUnits)
            return;
        const QFontMetricsF fm(font_);
        const double height = fontHeight_ > 0 ? double(fontHeight_) : fm.height();
        if (height * std::min(scaleX_, scaleY_) < kMinGlyphPixels ||
            height * std::max(scaleX_, scaleY_) > kMaxGlyphPixels)
            return; // too small to see, or too large for the font engine
        // Copies the characters. Qt lays them out by its own metrics; the advances in the record
        // are not used.
        QString s(reinterpret_cast<const QChar*>(r + et.offString), qsizetype(et.nChars));
        double y = ref.y();
        // U_TA_BASELINE contains the bit of U_TA_BOTTOM, so it is compared in full and first.
        // drawText wants the baseline: a top of 100 with an ascent of 16 gives y = 116.
        if ((textAlign_ & U_TA_BASELINE) == U_TA_BASELINE)
            ; // already the baseline
        else if (textAlign_ & U_TA_BOTTOM)
            y -= fm.descent();
        else
            y += fm.ascent();
        // Confines the clip, font and pen to this text.
        p_.save();
        if ((et.fOptions & U_ETO_CLIPPED) && !(et.fOptions & U_ETO_NO_RECT)) {
            const auto* rcl = reinterpret_cast<const U_RECTL*>(r + sizeof(U_EMREXTTEXTOUTW));
            // The rectangle is looked for right behind the fixed part; in a record too short for
            // it the text is drawn unclipped.
            if (sizeof(U_EMREXTTEXTOUTW) + sizeof(U_RECTL) <= size) {
                const QRectF clip = rectOf(*rcl);
                if (area_.contains(clip.normalized()))
                    p_.setClipRect(clip.toRect(), Qt::IntersectClip);
                else
                    p_.setClipRect(clip.normalized() & area_, Qt::IntersectClip);
            }
        }
        p_.setFont(font_);
        p_.setPen(textColour_);
        p_.drawText(QPointF(ref.x(), y), s);
        p_.restore();
    }

    QPainter& p_;
    QRectF target_;
    // sx_ and sy_ are target units per pixel of the reference device; the frame's corner is in
    // those pixels.
    double sx_ = 1, sy_ = 1, frameLeft_ = 0, frameTop_ = 0;
    double scaleX_ = 1, scaleY_ = 1; // device pixels per logical unit
    bool usable_ = false;
    // The drawable part in logical units, up to date only while usable_ is true.
    QRectF area_;
    quint32 mapMode_ = U_MM_TEXT;
    QSize wExt_{1, 1}, vExt_{1, 1};
    QPoint wOrg_, vOrg_, pos_;
    QPen pen_;
    QBrush brush_;
    QFont font_;
    qint64 fontHeight_ = 0; // 0: no font selected, the painter's own
    QColor textColour_ = Qt::black;
    quint32 textAlign_ = U_TA_TOP;
    QHash<quint32, Object> objects_;
};

} // namespace

void playMetafile(QPainter& painter, const QRectF& target, const QByteArray& emf)
{
    // The claimed size serves only as a test for a metafile; play() goes by the real length of the
    // data.
    if (metafileSize(emf) == 0)
        return;
    painter.save();
    Player(painter, target).play(emf);
    painter.restore();
}
