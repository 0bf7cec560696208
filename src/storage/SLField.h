#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

enum class TSLFieldKind { Text, Memo, Float, FixedPoint, Blob, Boolean, Integer, DateTime };

// Options of a data set; the program's data sets use HideROWIDs, HideTableName and
// RangedNumericsAsBCD, the settings data set adds TextAsMemo.
enum TSLOption : unsigned {
    soUseROWIDs = 1u << 0,
    soHideROWIDs = 1u << 1,
    soHideTableName = 1u << 2,
    soTextAsMemo = 1u << 3,
    soRangedNumericsAsBCD = 1u << 4,
    soRangedFloatsAsBCD = 1u << 5,
};
constexpr unsigned kDefaultSLOptions = soHideROWIDs | soHideTableName | soRangedNumericsAsBCD;

struct TSLFieldDef {
    QString name;         // as offered (table name hidden, "_1" for repeats)
    QString declaredType; // as the engine reports it
    TSLFieldKind kind = TSLFieldKind::Text;
    int size = 255; // text size or fixed-point precision
    int scale = 0;  // fixed-point scale
    bool readOnly = false;
    bool hidden = false; // _ROWID_ with soHideROWIDs
};

// Maps a declared type name to the kind of field it delivers.
TSLFieldDef SLFieldDefForType(const QString& declaredType, unsigned options);

class TSLDataSet;

// A view of one column of the current row of an open data set.
class TSLField {
public:
    TSLField(const TSLDataSet* owner, int column) : owner_(owner), column_(column) {}

    const TSLFieldDef& def() const;
    const QString& FieldName() const { return def().name; }
    TSLFieldKind kind() const { return def().kind; }
    bool ReadOnly() const { return def().readOnly; }

    bool IsNull() const;
    // The stored bytes, exactly.
    QByteArray AsBytes() const;
    // The stored bytes one char each (ASCII numbers, names, encoded texts).
    QString AsString() const;
    // Decimal conversion of the stored text; empty for null or not a number.
    std::optional<qint64> AsInteger() const;
    // Conversion with "." as decimal separator whatever the locale.
    std::optional<double> AsFloat() const;
    // The value by field kind: integer -> qlonglong, float -> double, fixed point ->
    // qlonglong (value x 10000), boolean -> bool, date-time -> double or text, text -> QString.
    QVariant Value() const;
    // Common reads: the integer, or a default when null or not a number.
    qint64 AsIntegerOr(qint64 fallback) const { return AsInteger().value_or(fallback); }

private:
    const TSLDataSet* owner_;
    int column_;
};
