/*
 * Maps each place that shows text to one of seven font slots and converts between a slot and a
 * QFont. A font chosen in the dialog becomes a slot through slotFromFont, and writeFontSlot stores
 * it in the pair's lnglist row.
 */
#include "QAPanelFonts.h"

#include "core/FontSlotFont.h"
#include "storage/CharRef.h"
#include "storage/SLDB.h"

#include <QFontDialog>

// Question and answer places trade slots with the direction: in LP the question uses slot 1 and
// the answer 2, in PL the question uses 2 and the answer 1. The answer line keeps slot 3 both
// ways.
int fontSlotFor(FontTarget target, Direction direction)
{
    const bool lp = direction == Direction::LP;
    switch (target) {
    case FontTarget::Question:
        return lp ? 1 : 2;
    case FontTarget::Answer:
        return lp ? 2 : 1;
    case FontTarget::AnswerLine:
        return 3;
    case FontTarget::SheetQuestion:
        return lp ? 4 : 5;
    case FontTarget::SheetAnswer:
        return lp ? 5 : 4;
    case FontTarget::EntryQuestion:
        return lp ? 6 : 7;
    case FontTarget::EntryAnswer:
        return lp ? 7 : 6;
    }
    return 3;
}

QFont fontFromSlot(const FontSlot& slot)
{
    return toQFont(slot);
}

int fontStyleCode(const QFont& font)
{
    if (font.underline() || font.strikeOut())
        return 0;
    const bool bold = font.weight() >= QFont::Bold;
    if (bold && font.italic())
        return 3;
    if (bold)
        return 2;
    return font.italic() ? 1 : 0;
}

FontSlot slotFromFont(const QFont& font, int charset)
{
    FontSlot s;
    s.face = font.family();
    // QFont reports -1 points when its size was set in pixels; the slot then keeps its default
    // size.
    s.size = font.pointSize() > 0 ? font.pointSize() : s.size;
    s.style = fontStyleCode(font);
    s.charset = charset;
    return s;
}

void writeFontSlot(TSLDatabase& db, const QString& table, int slot, const FontSlot& font)
{
    // The number becomes part of the column names, which can't be bound as parameters, so anything
    // outside 1 to 7 is dropped without a write.
    if (slot < 1 || slot > 7)
        return;
    const QString n = QString::number(slot);
    db.ExecSQL(
        QStringLiteral("UPDATE lnglist SET FName%1=?, FSize%1=?, FCharset%1=?, FStyle%1=? WHERE tableq=?").arg(n),
        {StrToUnicode(font.face), font.size, font.charset, font.style, ToCodePage(table)});
    db.Commit();
}

FontDialog systemFontDialog()
{
    return [](const QFont& initial, QWidget* parent) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, initial, parent);
        if (!ok)
            return std::nullopt;
        return f;
    };
}
