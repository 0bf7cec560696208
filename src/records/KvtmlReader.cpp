/*
 * Reads a KVTML document in one pass over its XML and then lays it out as a table. The parser
 * collects identifiers, entries and lesson references in whatever order the sections come, and
 * fill joins them once the whole document has proved well-formed. Each read method is entered on a
 * start element and returns after that element's end, which is what keeps the nested loops in
 * step. A document with an error yields only its error line, with no columns or rows.
 */
#include "KvtmlReader.h"

#include <QHash>
#include <QMap>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

struct Translation {
    QString text;
    QString comment;
};

struct Entry {
    QString id;
    int line = 0;
    QHash<QString, Translation> translations;
};

class KvtmlParser {
public:
    explicit KvtmlParser(const QByteArray& bytes) : xml_(bytes) {}

    KvtmlTable read()
    {
        KvtmlTable table;
        // The version is compared by its first character, so "2.0" passes while "1.0" or a missing
        // attribute ends here with an error line.
        if (!xml_.readNextStartElement() || xml_.name() != QLatin1String("kvtml") ||
            !xml_.attributes().value(QLatin1String("version")).startsWith(QLatin1Char('2'))) {
            // At least 1, because an errorLine of 0 means that the document is in order.
            table.errorLine = int(std::max<qint64>(1, xml_.lineNumber()));
            return table;
        }
        // The loop ends at the end of the root element and also at an XML error; the two are told
        // apart by hasError below.
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("identifiers"))
                readIdentifiers();
            else if (xml_.name() == QLatin1String("entries"))
                readEntries();
            else if (xml_.name() == QLatin1String("lessons"))
                readContainers();
            else
                xml_.skipCurrentElement();
        }
        // Anything after the root element must still be well-formed.
        while (!xml_.atEnd() && !xml_.hasError())
            xml_.readNext();
        if (xml_.hasError()) {
            table.errorLine = int(std::max<qint64>(1, xml_.lineNumber()));
            return table;
        }
        fill(table);
        return table;
    }

private:
    // Sorts ids by number, so that "10" follows "9". Ids that are not integers get INT_MAX and go
    // last, where the stable sort in fill leaves them in the string order of the map.
    static int idOrder(const QString& id)
    {
        bool ok = false;
        const int n = id.toInt(&ok);
        return ok ? n : INT_MAX;
    }

    void readIdentifiers()
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("identifier")) {
                xml_.skipCurrentElement();
                continue;
            }
            const QString id = xml_.attributes().value(QLatin1String("id")).toString();
            QString name;
            // Runs up to the end tag of the identifier; children other than the name must be
            // skipped whole, or the loop would stop at their end tag instead.
            while (xml_.readNextStartElement()) {
                if (xml_.name() == QLatin1String("name"))
                    name = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    xml_.skipCurrentElement();
            }
            // Replaces an empty name that readTranslation may have entered for this id, so the
            // sections may come in either order.
            identifiers_.insert(id, name.trimmed());
        }
    }

    void readEntries()
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("entry")) {
                xml_.skipCurrentElement();
                continue;
            }
            Entry e;
            e.id = xml_.attributes().value(QLatin1String("id")).toString();
            // Noted before the translations are read, as the reader's line moves on with them.
            e.line = int(xml_.lineNumber());
            while (xml_.readNextStartElement()) {
                if (xml_.name() == QLatin1String("translation"))
                    readTranslation(e);
                else
                    xml_.skipCurrentElement();
            }
            entries_.push_back(std::move(e));
        }
    }

    void readTranslation(Entry& e)
    {
        const QString id = xml_.attributes().value(QLatin1String("id")).toString();
        Translation t;
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("text"))
                t.text = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml_.name() == QLatin1String("comment"))
                t.comment = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
            else
                xml_.skipCurrentElement();
        }
        // A second translation with the same id in one entry replaces the first.
        e.translations.insert(id, t);
        // A translation of an identifier the header does not declare still has its column.
        if (!identifiers_.contains(id))
            identifiers_.insert(id, QString());
    }

    // The children of <lessons> or of a container: containers and entry references.
    void readContainers()
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("container")) {
                const int lesson = ++lessons_;
                readContainer(lesson);
            } else {
                xml_.skipCurrentElement();
            }
        }
    }

    // Assigns the entries of one container to its lesson and descends into nested containers. The
    // lesson is passed by value while lessons_ counts on: if container 1 holds container 2, an
    // entry listed in 1 after the nested one still gets lesson 1, and the next container becomes
    // 3.
    void readContainer(int lesson)
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("entry")) {
                const QString id = xml_.attributes().value(QLatin1String("id")).toString();
                // An entry listed in several lessons keeps the first in document order, since a
                // row has room for one number.
                if (!lessonOf_.contains(id))
                    lessonOf_.insert(id, lesson);
                xml_.skipCurrentElement();
            } else if (xml_.name() == QLatin1String("container")) {
                readContainer(++lessons_);
            } else {
                xml_.skipCurrentElement();
            }
        }
    }

    // Builds two columns for each identifier and one for the lesson, and gives each row its fields
    // in exactly that order. Two identifiers make 5 columns. An entry without a translation for an
    // identifier still adds two empty fields, so the later ones do not shift.
    void fill(KvtmlTable& table) const
    {
        QList<QString> ids = identifiers_.keys();
        std::stable_sort(ids.begin(), ids.end(),
                         [](const QString& a, const QString& b) { return idOrder(a) < idOrder(b); });
        for (const QString& id : ids) {
            // An undeclared or unnamed identifier is headed by its id, such as "#3".
            const QString name = identifiers_.value(id).isEmpty() ? QLatin1Char('#') + id : identifiers_.value(id);
            table.columns << name << name + QStringLiteral(" <comment>");
        }
        table.columns << QStringLiteral("<lessons>");
        for (const Entry& e : entries_) {
            SourceRow row;
            row.line = e.line;
            for (const QString& id : ids) {
                const Translation t = e.translations.value(id);
                row.fields << t.text << t.comment;
            }
            // Lessons count from 1, so 0 can stand for an entry that no container lists; its field
            // stays empty.
            const int lesson = lessonOf_.value(e.id, 0);
            row.fields << (lesson > 0 ? QString::number(lesson) : QString());
            table.rows.push_back(std::move(row));
        }
    }

    QXmlStreamReader xml_;
    QMap<QString, QString> identifiers_;
    std::vector<Entry> entries_;
    QHash<QString, int> lessonOf_;
    int lessons_ = 0;
};

} // namespace

KvtmlTable readKvtml(const QByteArray& bytes)
{
    return KvtmlParser(bytes).read();
}

bool looksLikeXml(const QByteArray& bytes)
{
    // The beginning is enough to recognise the document. The cut may split a character, which does
    // no harm, as only the ASCII start of the text is compared.
    const QByteArray head = bytes.left(512);
    QString text;
    if (head.startsWith("\xFF\xFE"))
        text = QStringDecoder(QStringConverter::Utf16LE).decode(head.mid(2));
    else if (head.startsWith("\xFE\xFF"))
        text = QStringDecoder(QStringConverter::Utf16BE).decode(head.mid(2));
    else
        text = QString::fromLatin1(head.startsWith("\xEF\xBB\xBF") ? head.mid(3) : head);
    const QString start = text.trimmed();
    return start.startsWith(QLatin1String("<?xml")) || start.startsWith(QLatin1String("<kvtml")) ||
           start.startsWith(QLatin1String("<!DOCTYPE kvtml"));
}
