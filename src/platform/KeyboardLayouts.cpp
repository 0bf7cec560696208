/*
 * Translates Windows locale identifiers to X layouts and locks the keyboard group that carries the
 * layout. activate() looks up the locale, opens the display on first use, reads the keyboard's
 * symbols name from the server and finds the group in it. groupBefore_ and ownGroup_ tie
 * activate(), programLeft() and programEntered() together: groupBefore_ is 0 or more while the
 * program's group is meant to be on, and -1 while the user's own is.
 */
#include "KeyboardLayouts.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>

// After Qt: Xlib's macros (None, Bool, Status) would clash with Qt's names.
#include <X11/XKBlib.h>

// Built at the first call and kept until the process ends, so pointers into it stay valid. Layouts
// may repeat: 1027, 1034 and 3082 all map to "es".
const QList<KeyboardLocale>& knownKeyboardLocales()
{
    static const QList<KeyboardLocale> table = {
        {1025, QStringLiteral("Arabic (Saudi Arabia)"), QStringLiteral("ARA"), QStringLiteral("ara")},
        {1026, QStringLiteral("Bulgarian"), QStringLiteral("BGR"), QStringLiteral("bg")},
        {1027, QStringLiteral("Catalan"), QStringLiteral("CAT"), QStringLiteral("es")},
        {1028, QStringLiteral("Chinese (Taiwan)"), QStringLiteral("CHT"), QStringLiteral("tw")},
        {1029, QStringLiteral("Czech"), QStringLiteral("CSY"), QStringLiteral("cz")},
        {1030, QStringLiteral("Danish"), QStringLiteral("DAN"), QStringLiteral("dk")},
        {1031, QStringLiteral("German (Germany)"), QStringLiteral("DEU"), QStringLiteral("de")},
        {1032, QStringLiteral("Greek"), QStringLiteral("ELL"), QStringLiteral("gr")},
        {1033, QStringLiteral("English (United States)"), QStringLiteral("ENU"), QStringLiteral("us")},
        {1034, QStringLiteral("Spanish (Traditional Sort)"), QStringLiteral("ESP"), QStringLiteral("es")},
        {1035, QStringLiteral("Finnish"), QStringLiteral("FIN"), QStringLiteral("fi")},
        {1036, QStringLiteral("French (France)"), QStringLiteral("FRA"), QStringLiteral("fr")},
        {1037, QStringLiteral("Hebrew"), QStringLiteral("HEB"), QStringLiteral("il")},
        {1038, QStringLiteral("Hungarian"), QStringLiteral("HUN"), QStringLiteral("hu")},
        {1039, QStringLiteral("Icelandic"), QStringLiteral("ISL"), QStringLiteral("is")},
        {1040, QStringLiteral("Italian (Italy)"), QStringLiteral("ITA"), QStringLiteral("it")},
        {1041, QStringLiteral("Japanese"), QStringLiteral("JPN"), QStringLiteral("jp")},
        {1042, QStringLiteral("Korean"), QStringLiteral("KOR"), QStringLiteral("kr")},
        {1043, QStringLiteral("Dutch (Netherlands)"), QStringLiteral("NLD"), QStringLiteral("nl")},
        {1044, QStringLiteral("Norwegian (Bokmal)"), QStringLiteral("NOR"), QStringLiteral("no")},
        {1045, QStringLiteral("Polish"), QStringLiteral("PLK"), QStringLiteral("pl")},
        {1046, QStringLiteral("Portuguese (Brazil)"), QStringLiteral("PTB"), QStringLiteral("br")},
        {1048, QStringLiteral("Romanian"), QStringLiteral("ROM"), QStringLiteral("ro")},
        {1049, QStringLiteral("Russian"), QStringLiteral("RUS"), QStringLiteral("ru")},
        {1050, QStringLiteral("Croatian"), QStringLiteral("HRV"), QStringLiteral("hr")},
        {1051, QStringLiteral("Slovak"), QStringLiteral("SKY"), QStringLiteral("sk")},
        {1052, QStringLiteral("Albanian"), QStringLiteral("SQI"), QStringLiteral("al")},
        {1053, QStringLiteral("Swedish"), QStringLiteral("SVE"), QStringLiteral("se")},
        {1054, QStringLiteral("Thai"), QStringLiteral("THA"), QStringLiteral("th")},
        {1055, QStringLiteral("Turkish"), QStringLiteral("TRK"), QStringLiteral("tr")},
        {1057, QStringLiteral("Indonesian"), QStringLiteral("IND"), QStringLiteral("id")},
        {1058, QStringLiteral("Ukrainian"), QStringLiteral("UKR"), QStringLiteral("ua")},
        {1059, QStringLiteral("Belarusian"), QStringLiteral("BEL"), QStringLiteral("by")},
        {1060, QStringLiteral("Slovenian"), QStringLiteral("SLV"), QStringLiteral("si")},
        {1061, QStringLiteral("Estonian"), QStringLiteral("ETI"), QStringLiteral("ee")},
        {1062, QStringLiteral("Latvian"), QStringLiteral("LVI"), QStringLiteral("lv")},
        {1063, QStringLiteral("Lithuanian"), QStringLiteral("LTH"), QStringLiteral("lt")},
        {1066, QStringLiteral("Vietnamese"), QStringLiteral("VIT"), QStringLiteral("vn")},
        {1081, QStringLiteral("Hindi"), QStringLiteral("HIN"), QStringLiteral("in")},
        {2052, QStringLiteral("Chinese (PRC)"), QStringLiteral("CHS"), QStringLiteral("cn")},
        {2057, QStringLiteral("English (United Kingdom)"), QStringLiteral("ENG"), QStringLiteral("gb")},
        {2058, QStringLiteral("Spanish (Mexico)"), QStringLiteral("ESM"), QStringLiteral("latam")},
        {2070, QStringLiteral("Portuguese (Portugal)"), QStringLiteral("PTG"), QStringLiteral("pt")},
        {2074, QStringLiteral("Serbian (Latin)"), QStringLiteral("SRL"), QStringLiteral("rs")},
        {3082, QStringLiteral("Spanish (Modern Sort)"), QStringLiteral("ESN"), QStringLiteral("es")},
        {3098, QStringLiteral("Serbian (Cyrillic)"), QStringLiteral("SRB"), QStringLiteral("rs")},
    };
    return table;
}

// The pointer leads into the static table; the caller does not own it.
const KeyboardLocale* findKeyboardLocale(int localeId)
{
    const QList<KeyboardLocale>& table = knownKeyboardLocales();
    const auto it =
        std::find_if(table.begin(), table.end(), [localeId](const KeyboardLocale& l) { return l.id == localeId; });
    return it == table.end() ? nullptr : &*it;
}

// The first part that names the layout with a usable group wins. In "pc+us+ru:2+inet(evdev)", "us"
// has no number and gives 0, "ru" gives 1 and "de" gives -1.
int XkbKeyboardLayouts::groupOfLayout(const QString& symbolsName, const QString& layout)
{
    // Each part is a symbols file, its variant and the group it goes to: "ru:2",
    // "cz(qwerty):3"; a part without a group is the first group's.
    static const QRegularExpression part(QStringLiteral("^([^(:]+)(?:\\([^)]*\\))?(?::(\\d+))?$"));
    for (const QString& p : symbolsName.split(QRegularExpression(QStringLiteral("[+|]")), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = part.match(p);
        if (!m.hasMatch() || m.captured(1) != layout)
            continue;
        const int group = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        // Names count groups from 1, XKB requests from 0. A number out of range, or one too large
        // for toInt (which then yields 0), is passed over.
        if (group >= 1 && group <= XkbNumKbdGroups)
            return group - 1;
    }
    return -1;
}

XkbKeyboardLayouts::XkbKeyboardLayouts()
{
    // Only the program's own X display: on another platform the windows take no X layout.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // With displayName_ left empty, connectDisplay() fails and activate() returns false.
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    displayName_ = qEnvironmentVariable("DISPLAY");
    // The context object of the connection: deleting it cuts the lambda, which holds a pointer to
    // this object.
    focusWatch_ = new QObject;
    QObject::connect(app, &QGuiApplication::applicationStateChanged, focusWatch_, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            programEntered();
        else
            programLeft();
    });
}

XkbKeyboardLayouts::XkbKeyboardLayouts(const QString& displayName) : displayName_(displayName) {}

XkbKeyboardLayouts::~XkbKeyboardLayouts()
{
    // Deleted first, so that no change of focus calls into a half-destroyed object.
    delete focusWatch_;
    if (!display_)
        return;
    // A locked group is state of the X server and would outlast the program, so it is put back
    // while the connection is still open.
    programLeft();
    XCloseDisplay(display_);
}

bool XkbKeyboardLayouts::connectDisplay()
{
    // The display is tried once; after a failure later calls return false without another attempt.
    if (tried_)
        return display_ != nullptr;
    tried_ = true;
    if (displayName_.isEmpty())
        return false;
    int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
    display_ = XkbOpenDisplay(displayName_.toLocal8Bit().data(), nullptr, nullptr, &major, &minor, &reason);
    return display_ != nullptr;
}

// Needs an open display. Reads the locked group, not the effective one, which also takes in
// latched and base groups.
int XkbKeyboardLayouts::lockedGroup() const
{
    XkbStateRec state{};
    if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success)
        return -1;
    return state.locked_group;
}

bool XkbKeyboardLayouts::lockGroup(int group)
{
    if (!XkbLockGroup(display_, XkbUseCoreKbd, unsigned(group)))
        return false;
    // Xlib buffers requests; XSync sends the lock and waits until the server has handled it.
    XSync(display_, False);
    return true;
}

bool XkbKeyboardLayouts::activate(int localeId)
{
    const KeyboardLocale* locale = findKeyboardLocale(localeId);
    if (!locale || !connectDisplay())
        return false;

    // The group of the layout, among the groups the keyboard has.
    XkbDescPtr keyboard = XkbAllocKeyboard();
    if (!keyboard)
        return false;
    int group = -1;
    // The two requests fill names and ctrls. If either fails, group stays -1 and the keyboard is
    // left as it was.
    if (XkbGetNames(display_, XkbSymbolsNameMask, keyboard) == Success &&
        XkbGetControls(display_, XkbAllControlsMask, keyboard) == Success && keyboard->names &&
        keyboard->names->symbols != None && keyboard->ctrls) {
        char* symbols = XGetAtomName(display_, keyboard->names->symbols);
        if (symbols) {
            group = groupOfLayout(QString::fromLatin1(symbols), locale->xkbLayout);
            XFree(symbols);
        }
        // The symbols name may mention a group the keyboard lacks: with num_groups 2, only indexes
        // 0 and 1 pass.
        if (group >= keyboard->ctrls->num_groups)
            group = -1;
    }
    // True frees the names and controls along with the description, so nothing in it may be read
    // below.
    XkbFreeKeyboard(keyboard, 0, True);
    if (group < 0)
        return false;

    // Saved only when nothing is saved yet: on the way from a Czech field to a Russian one the
    // locked group is already the program's, and saving it would lose the user's.
    if (groupBefore_ < 0)
        groupBefore_ = lockedGroup();
    if (!lockGroup(group))
        return false;
    // Set only after the lock succeeded, so a failed activation keeps the earlier group and
    // locale.
    ownGroup_ = group;
    active_ = localeId;
    return true;
}

// ownGroup_ stays for programEntered(). A second call in a row finds groupBefore_ at -1 and does
// nothing.
void XkbKeyboardLayouts::programLeft()
{
    if (!display_ || groupBefore_ < 0)
        return;
    lockGroup(groupBefore_);
    groupBefore_ = -1;
}

// Does nothing before the first successful activation or while a group is still saved. The user's
// group is read afresh, as it may have changed in the other application.
void XkbKeyboardLayouts::programEntered()
{
    if (!display_ || ownGroup_ < 0 || groupBefore_ >= 0)
        return;
    groupBefore_ = lockedGroup();
    lockGroup(ownGroup_);
}

// Lists the whole table, whether or not a layout is configured on this keyboard.
QList<KeyboardLocale> XkbKeyboardLayouts::installedLanguages() const
{
    return knownKeyboardLocales();
}
