/*
 * Turns declared SQL types into field kinds and converts the stored text of the current row on
 * request. A TSLField holds only its data set and a column number, so each read goes back to the
 * owner's record at RecNo(). The As... methods check IsNull() before they touch the record, and
 * Value() picks among them by the kind that SLFieldDefForType() chose when the data set was
 * opened.
 */
#include "SLField.h"

#include "SLDataSet.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

// "numeric(10,2)" -> precision 10, scale 2; false when there is no range.
bool parseRange(const QString& type, int& precision, int& scale)
{
    // Only lower-case letters match, so the caller lowers the type first. "numeric(10)" gives
    // precision 10 and scale 0; without a match both outputs stay untouched.
    static const QRegularExpression re(QStringLiteral("^[a-z]+\\s*\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const auto m = re.match(type);
    if (!m.hasMatch())
        return false;
    precision = m.captured(1).toInt();
    scale = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    return true;
}

// "varchar(40)" gives 40. A missing pair of brackets, or content that is not one whole number,
// gives 255.
int textSize(const QString& type)
{
    const int open = type.indexOf(QLatin1Char('('));
    const int close = type.indexOf(QLatin1Char(')'), open + 1);
    if (open < 0 || close < 0)
        return 255;
    bool ok = false;
    const int size = type.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
    return ok ? size : 255;
}

} // namespace

// Compares the trimmed, lower-case name, some types by prefix and the others in full.
// "numeric(10,2)" becomes FixedPoint with size 10 and scale 2 when soRangedNumericsAsBCD is set,
// while plain "numeric" stays Float. A name that matches nothing, such as "bigint", becomes Text.
TSLFieldDef SLFieldDefForType(const QString& declaredType, unsigned options)
{
    TSLFieldDef def;
    def.declaredType = declaredType;
    const QString t = declaredType.trimmed().toLower();
    int precision = 0, scale = 0;
    if (t.startsWith(QLatin1String("varchar")) || t.startsWith(QLatin1String("nvarchar")) ||
        t.startsWith(QLatin1String("varyingcharacter")) || t.startsWith(QLatin1String("nationalvaryingcharacter"))) {
        def.kind = TSLFieldKind::Text;
        def.size = textSize(t);
    } else if (t == QLatin1String("text")) {
        def.kind = (options & soTextAsMemo) ? TSLFieldKind::Memo : TSLFieldKind::Text;
    } else if (t.startsWith(QLatin1String("float"))) {
        def.kind = TSLFieldKind::Float;
        if ((options & soRangedFloatsAsBCD) && parseRange(t, precision, scale)) {
            def.kind = TSLFieldKind::FixedPoint;
            def.size = precision;
            def.scale = scale;
        }
    } else if (t.startsWith(QLatin1String("numeric"))) {
        def.kind = TSLFieldKind::Float;
        if ((options & soRangedNumericsAsBCD) && parseRange(t, precision, scale)) {
            def.kind = TSLFieldKind::FixedPoint;
            def.size = precision;
            def.scale = scale;
        }
    } else if (t == QLatin1String("clob")) {
        def.kind = TSLFieldKind::Memo;
    } else if (t == QLatin1String("blob")) {
        def.kind = TSLFieldKind::Blob;
    } else if (t == QLatin1String("boolean")) {
        def.kind = TSLFieldKind::Boolean;
    } else if (t == QLatin1String("integer") || t == QLatin1String("int")) {
        def.kind = TSLFieldKind::Integer;
    } else if (t == QLatin1String("timestamp")) {
        def.kind = TSLFieldKind::DateTime;
    } else {
        def.kind = TSLFieldKind::Text;
    }
    return def;
}

// The index is not checked, so the data set must still hold the fields this view was made for.
const TSLFieldDef& TSLField::def() const
{
    return owner_->fields_[size_t(column_)];
}

bool TSLField::IsNull() const
{
    // Eof() comes first because isNull() reads the row without a range check. An empty or closed
    // data set, or a position past the last row, therefore reads as null.
    return owner_->Eof() || owner_->isNull(owner_->RecNo(), column_);
}

QByteArray TSLField::AsBytes() const
{
    if (IsNull())
        return {};
    int length = 0;
    const char* p = owner_->data(owner_->RecNo(), column_, &length);
    return QByteArray(p, length);
}

QString TSLField::AsString() const
{
    if (IsNull())
        return {};
    int length = 0;
    const char* p = owner_->data(owner_->RecNo(), column_, &length);
    // A letter stored as two UTF-8 bytes arrives as two chars; toLatin1() gives the stored bytes
    // back.
    return QString::fromLatin1(p, length);
}

std::optional<qint64> TSLField::AsInteger() const
{
    if (IsNull())
        return std::nullopt;
    int length = 0;
    const char* p = owner_->data(owner_->RecNo(), column_, &length);
    const QByteArray text = QByteArray::fromRawData(p, length).trimmed();
    bool ok = false;
    // Integers are tried first because a double cannot hold every 64-bit value exactly.
    const qint64 v = text.toLongLong(&ok);
    if (ok)
        return v;
    // A computed integer column may arrive as "3.0".
    const double d = text.toDouble(&ok);
    // The fraction is cut off toward zero, so "3.7" gives 3; infinity and NaN give no value.
    if (ok && std::isfinite(d))
        return qint64(d);
    return std::nullopt;
}

std::optional<double> TSLField::AsFloat() const
{
    if (IsNull())
        return std::nullopt;
    int length = 0;
    const char* p = owner_->data(owner_->RecNo(), column_, &length);
    bool ok = false;
    // QByteArray::toDouble is locale-independent: "." is the separator everywhere.
    const double d = QByteArray::fromRawData(p, length).trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

QVariant TSLField::Value() const
{
    if (IsNull())
        return {};
    switch (kind()) {
    case TSLFieldKind::Integer: {
        const auto v = AsInteger();
        return v ? QVariant(qlonglong(*v)) : QVariant();
    }
    case TSLFieldKind::Float: {
        const auto v = AsFloat();
        return v ? QVariant(*v) : QVariant();
    }
    case TSLFieldKind::FixedPoint: {
        const auto v = AsFloat();
        // The factor is 10000 whatever the declared scale: "2.5" gives 25000. Rounding is needed
        // as the product can fall just below the whole number.
        return v ? QVariant(qlonglong(std::llround(*v * 10000.0))) : QVariant();
    }
    case TSLFieldKind::Boolean: {
        const auto v = AsInteger();
        // A number is true unless it is 0. Text that is no number is true only when it reads
        // "true", in either case.
        return v ? QVariant(*v != 0) : QVariant(AsString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    }
    case TSLFieldKind::DateTime: {
        const auto v = AsFloat();
        // A date stored as a number comes back as a double, and one written out as text comes back
        // unchanged.
        return v ? QVariant(*v) : QVariant(AsString());
    }
    case TSLFieldKind::Blob:
        return AsBytes();
    case TSLFieldKind::Text:
    case TSLFieldKind::Memo:
        break;
    }
    return AsString();
}
