/*
 * Holds the table the main window's menu bar is built from and derives the ordered list of the
 * window's texts from it. buildMenu() lays the menu out as a flat list, mainMenuEntries() keeps
 * it, and mainWindowSlotList() walks it several times, adding tool bar, side panel and message
 * texts in between and letting the neighbouring append functions add theirs. Entry names serve as
 * row keys and captions as built-in text, while flags on an entry decide whether and where it gets
 * a row. Row order is part of the result, so a new text belongs at the end.
 */
#include "MainWindowSlots.h"

#include "AnswerDiffSlots.h"
#include "GuidanceSlots.h"
#include "PanelSlots.h"
#include "ProgressSlots.h"
#include "ReportPanelSlots.h"
#include "SpokenClipSlots.h"

// Indexed by topic code, so code 3 gives Gramatika1; the order must follow the codes, not the look
// of the menu. A const array is private to its source file by default. The extern declaration in
// the included header is what lets other code link to this one and to the three arrays below.
const MenuItem kTopicMenuItems[6] = {MenuItem::Vechno1,    MenuItem::Slovka1, MenuItem::Frze1,
                                     MenuItem::Gramatika1, MenuItem::Cvien1,  MenuItem::Ostatn1};
// Indexed by clip slot in the order L1, A, L2, B1, B2. By the menu captions these are the main and
// supplementary question clips, the main answer clip and two supplementary answer clips, so index
// 2 is Hlavnzznam2.
const MenuItem kPlayMenuItems[5] = {MenuItem::Hlavnzznam1, MenuItem::Doplkovzznam1, MenuItem::Hlavnzznam2,
                                    MenuItem::Doplkovzznam11, MenuItem::Doplkovzznam21};
// Same slot order as kPlayMenuItems, so one slot number picks both a play command and its
// permission: slot 1 gives Doplkovzznam1 there and Povolenpehrvndoplkovhozznamu1 here. Reordering
// one of these arrays means reordering the others.
const MenuItem kAllowPlayMenuItems[5] = {MenuItem::Povolenpehrvnhlavnhozznamu1, MenuItem::Povolenpehrvndoplkovhozznamu1,
                                         MenuItem::Povolenpehrvnhlavnhozznamu2,
                                         MenuItem::Povolenpehrvndoplkovhozznamu11,
                                         MenuItem::Povolenpehrvndoplkovhozznamu21};
// The recording permissions, in the same slot order again: slot 3 is the first supplementary
// answer clip, Povolendoplujchozznamu11.
const MenuItem kAllowRecordMenuItems[5] = {MenuItem::Povolenhlavnhozznamu1, MenuItem::Povolendoplujchozznamu1,
                                           MenuItem::Povolenhlavnhozznamu2, MenuItem::Povolendoplujchozznamu11,
                                           MenuItem::Povolendoplujchozznamu21};

namespace {

// Base of hiddenItem(), check() and radio(). It sets just level, name and caption; the flags and
// the group keep the defaults declared in MenuEntry, which makes a plain command or a submenu
// heading.
MenuEntry item(int level, MenuItem name, const QString& czech)
{
    return {level, menuItemName(name), czech};
}
// The entry stays in the table: findMenuEntry() still finds it and mainWindowSlotList() still
// gives its caption a row, because neither looks at the hidden flag.
MenuEntry hiddenItem(int level, MenuItem name, const QString& czech)
{
    MenuEntry e = item(level, name, czech);
    e.hidden = true;
    return e;
}
// With no group set, the entry switches on and off independently of its neighbours. The hidden
// argument serves the few switches that are kept out of sight, such as Dokovn1.
MenuEntry check(int level, MenuItem name, const QString& czech, bool hidden = false)
{
    MenuEntry e = item(level, name, czech);
    e.checkable = true;
    e.hidden = hidden;
    return e;
}
// Builds on check(), so the entry is checkable and visible. Entries are exclusive when their group
// texts are equal, so a misspelt group would detach an entry from its set without any compile
// error.
MenuEntry radio(int level, MenuItem name, const QString& czech, const char* group)
{
    MenuEntry e = check(level, name, czech);
    e.group = QLatin1String(group);
    return e;
}
// Takes a finished entry by value and returns it changed, so it can wrap item(), check() and
// radio() alike. The flag makes mainWindowSlotList() leave out an entry below the top level, as
// its caption does not come from the text table.
MenuEntry computed(MenuEntry e)
{
    e.computed = true;
    return e;
}
// Wraps a finished entry like computed(). The entry can stand at its natural place in the menu
// while its caption's row waits for the late pass of mainWindowSlotList(), where it is stored
// under 8 instead of 1.
MenuEntry addedLater(MenuEntry e)
{
    e.slotAtEnd = true;
    return e;
}
// The empty name is what makes this a separator, as MenuEntry::separator() tests nothing else. The
// level must be that of the menu the line belongs to: separator(1) after Limit1, a level 2 entry,
// stands in the level 1 menu again and not in the submenu.
MenuEntry separator(int level)
{
    return {level, QString(), QString()};
}

// The tree is written as a flat list: an entry belongs to the nearest earlier entry with a lower
// level. Pisem1 at level 2 falls under Typtestu1 at level 1, which falls under Vbrtestu1 at level
// 0. Moving a heading without its entries hands them to another parent. The order here is also the
// row order of the text list, so inserting an entry that gets an ordinary row shifts the rows
// after it.
QList<MenuEntry> buildMenu()
{
    QList<MenuEntry> m;
    // Soubor
    m << item(0, MenuItem::Soubor1, QStringLiteral("Soubor"));
    // Import2 and Obnovenzezlohy1 stand between ordinary entries, yet their rows come late. In the
    // text list the row of Vytvoenstopy1 therefore directly follows that of Pipojennovhojazyka1.
    m << item(1, MenuItem::Pidnnovhojazyka1, QStringLiteral("Přidání nového jazyka..."))
      << item(1, MenuItem::Zmnanastavenjazyka1, QStringLiteral("Změna nastavení jazyka..."))
      << item(1, MenuItem::Smazanjazyka1, QStringLiteral("Smazání jazyka...")) << separator(1)
      << item(1, MenuItem::Pipojennovhojazyka1, QStringLiteral("Připojení nového jazyka..."))
      << addedLater(item(1, MenuItem::Import2, QStringLiteral("Importovat...")))
      << item(1, MenuItem::Vytvoenstopy1, QStringLiteral("Vytvoření stopy...")) << separator(1)
      << addedLater(item(1, MenuItem::Obnovenzezlohy1, QStringLiteral("Obnovení ze zálohy..."))) << separator(1)
      << item(1, MenuItem::Nastaventiskrny1, QStringLiteral("Nastavení tiskárny..."))
      << item(1, MenuItem::Nastaventiskovstrnky1, QStringLiteral("Nastavení tiskové stránky...")) << separator(1)
      << item(1, MenuItem::Konec1, QStringLiteral("Konec"));

    // Zobrazení
    m << item(0, MenuItem::Zobrazen1, QStringLiteral("Zobrazení"));
    // Two entries share the caption Statistika. The hidden one is a plain entry, while Statistika2
    // is the switch that sidePanels() ties to the XStat panel. Names tell them apart, so each has
    // its own row.
    m << hiddenItem(1, MenuItem::Statistika1, QStringLiteral("Statistika"))
      << check(1, MenuItem::Statistika2, QStringLiteral("Statistika"))
      << computed(check(1, MenuItem::E11, QStringLiteral("Uživatel 1")))
      << computed(check(1, MenuItem::E21, QStringLiteral("Uživatel 2")))
      << check(1, MenuItem::Cas1, QStringLiteral("Čas"))
      << check(1, MenuItem::Indiktorsprvnchodpovd1, QStringLiteral("Indikátor správných odpovědí"))
      << check(1, MenuItem::Indiktorchybnchodpovd1, QStringLiteral("Indikátor chybných odpovědí"));
    m << hiddenItem(1, MenuItem::Pracovnplocha1, QStringLiteral("Pracovní plocha"))
      << radio(2, MenuItem::Panelotzekaodpovd1, QStringLiteral("Panel otázek a odpovědí"), "workarea")
      << radio(2, MenuItem::Panelpehledatisku1, QStringLiteral("Panel přehledů a tiskových sestav"), "workarea");
    m << hiddenItem(1, MenuItem::Textotzek1, QStringLiteral("Text otázek"))
      << radio(2, MenuItem::Centrovantext1, QStringLiteral("Centrovaný text"), "PanelQ")
      << radio(2, MenuItem::Zalamovantext1, QStringLiteral("Zalamovaný text"), "PanelQ");
    {
        // radio() has no argument for hidden, so the flag is set by hand. The entry remains a
        // member of the PanelQ group and keeps its row in the text list.
        MenuEntry e = radio(2, MenuItem::Multilingulntext1, QStringLiteral("Multilinguální text"), "PanelQ");
        e.hidden = true;
        m << e;
    }
    // The same three modes as for the questions, in a group of their own. With one common group,
    // choosing a mode for the answers would clear the one chosen for the questions.
    m << hiddenItem(1, MenuItem::Textodpovd1, QStringLiteral("Text odpovědí"))
      << radio(2, MenuItem::Centrovantext2, QStringLiteral("Centrovaný text"), "PanelA")
      << radio(2, MenuItem::Zalamovantext2, QStringLiteral("Zalamovaný text"), "PanelA");
    {
        MenuEntry e = radio(2, MenuItem::Multilingulntext2, QStringLiteral("Multilinguální text"), "PanelA");
        e.hidden = true;
        m << e;
    }
    // Every side panel has its entry in sight: a panel closed by its own close box
    // comes back from here.
    m << check(1, MenuItem::Panelpkaz1, QStringLiteral("Panel příkazů"), true)
      << check(1, MenuItem::Vbr1, QStringLiteral("Výběr")) << check(1, MenuItem::est2, QStringLiteral("Test"))
      << check(1, MenuItem::Audio1, QStringLiteral("Audio"))
      << check(1, MenuItem::Panelgramatiky1, QStringLiteral("Gramatika"))
      << check(1, MenuItem::Data1, QStringLiteral("Data")) << check(1, MenuItem::Zpis1, QStringLiteral("Zápis"))
      << check(1, MenuItem::Podmnky1, QStringLiteral("Podmínky"))
      << check(1, MenuItem::Diagram1, QStringLiteral("Diagram")) << check(1, MenuItem::Stav1, QStringLiteral("Stav"))
      << check(1, MenuItem::Barvy2, QStringLiteral("Barvy"))
      << check(1, MenuItem::Dokovn1, QStringLiteral("Dokování"), true);

    // Výběr testu
    m << item(0, MenuItem::Vbrtestu1, QStringLiteral("Výběr testu"));
    m << item(1, MenuItem::Uivatel1, QStringLiteral("Uživatel"))
      << computed(radio(2, MenuItem::User11, QStringLiteral("Uživatel 1"), "whoq"))
      << computed(radio(2, MenuItem::User21, QStringLiteral("Uživatel 2"), "whoq"));
    m << item(1, MenuItem::Typtestu1, QStringLiteral("Typ testu"))
      << radio(2, MenuItem::Pisem1, QStringLiteral("Písemný"), "wrotedq")
      << radio(2, MenuItem::Mluven1, QStringLiteral("Mluvený"), "wrotedq");
    // Both direction captions are computed, so of this submenu only the heading Smr1 gets a row.
    m << item(1, MenuItem::Smr1, QStringLiteral("Směr"))
      << computed(radio(2, MenuItem::LPZlevadoprava1, QStringLiteral("L-P Zleva doprava"), "directionq"))
      << computed(radio(2, MenuItem::PLZpravadoleva1, QStringLiteral("P-L Zprava doleva"), "directionq"));
    m << item(1, MenuItem::asovlimity1, QStringLiteral("Časové limity"))
      << radio(2, MenuItem::Bezlimitu1, QStringLiteral("Bez limitu"), "limitq")
      << radio(2, MenuItem::Limit1, QStringLiteral("Limit"), "limitq") << separator(1);
    m << item(1, MenuItem::Lekce1, QStringLiteral("Lekce"))
      << radio(2, MenuItem::Vechnylekce1, QStringLiteral("Všechny lekce"), "cless")
      << radio(2, MenuItem::Vybranlekce1, QStringLiteral("Vybrané lekce"), "cless");
    // The entries follow the order of kTopicMenuItems, but topics are reached through that array
    // and not by their place here. A further topic needs an entry in both.
    m << item(1, MenuItem::Tma1, QStringLiteral("Téma"))
      << radio(2, MenuItem::Vechno1, QStringLiteral("Všechno"), "typeqq")
      << radio(2, MenuItem::Slovka1, QStringLiteral("Slovíčka"), "typeqq")
      << radio(2, MenuItem::Frze1, QStringLiteral("Fráze"), "typeqq")
      << radio(2, MenuItem::Gramatika1, QStringLiteral("Gramatika"), "typeqq")
      << radio(2, MenuItem::Cvien1, QStringLiteral("Cvičení"), "typeqq")
      << radio(2, MenuItem::Ostatn1, QStringLiteral("Ostatní"), "typeqq");

    // Test
    m << item(0, MenuItem::Test1, QStringLiteral("Test"));
    m << item(1, MenuItem::Start1, QStringLiteral("Start")) << item(1, MenuItem::Stop1, QStringLiteral("Stop"))
      << separator(1) << item(1, MenuItem::Zobrazenvsledku1, QStringLiteral("Zobrazení"))
      << item(1, MenuItem::Vdljsem1, QStringLiteral("Správně"))
      << item(1, MenuItem::Nevdljsem1, QStringLiteral("Chybně"))
      << item(1, MenuItem::Dalotzka1, QStringLiteral("Další"))
      << addedLater(item(1, MenuItem::OverruleVerdict1, QStringLiteral("Měl(a) jsem pravdu")));

    // Audio
    m << item(0, MenuItem::Audio2, QStringLiteral("Audio"));
    // The five clip captions come back in the two permission submenus below. Rows are keyed by
    // entry name and not by caption, so each of the fifteen entries has its own row and can be
    // worded separately.
    m << item(1, MenuItem::Pehrvn1, QStringLiteral("Přehrávání"))
      << item(2, MenuItem::Hlavnzznam1, QStringLiteral("Hlavní záznam otázek"))
      << item(2, MenuItem::Doplkovzznam1, QStringLiteral("Doplňkový záznam otázek"))
      << item(2, MenuItem::Hlavnzznam2, QStringLiteral("Hlavní záznam odpovědí"))
      << item(2, MenuItem::Doplkovzznam11, QStringLiteral("Doplňkový záznam odpovědí 1"))
      << item(2, MenuItem::Doplkovzznam21, QStringLiteral("Doplňkový záznam odpovědí 2"));
    m << item(1, MenuItem::Povolenpehrvn1, QStringLiteral("Povolení přehrávání"))
      << check(2, MenuItem::Povolenpehrvnhlavnhozznamu1, QStringLiteral("Hlavní záznam otázek"))
      << check(2, MenuItem::Povolenpehrvndoplkovhozznamu1, QStringLiteral("Doplňkový záznam otázek"))
      << check(2, MenuItem::Povolenpehrvnhlavnhozznamu2, QStringLiteral("Hlavní záznam odpovědí"))
      << check(2, MenuItem::Povolenpehrvndoplkovhozznamu11, QStringLiteral("Doplňkový záznam odpovědí 1"))
      << check(2, MenuItem::Povolenpehrvndoplkovhozznamu21, QStringLiteral("Doplňkový záznam odpovědí 2"));
    m << item(1, MenuItem::Povolennahrvn1, QStringLiteral("Povolení nahrávání"))
      << check(2, MenuItem::Povolenhlavnhozznamu1, QStringLiteral("Hlavní záznam otázek"))
      << check(2, MenuItem::Povolendoplujchozznamu1, QStringLiteral("Doplňkový záznam otázek"))
      << check(2, MenuItem::Povolenhlavnhozznamu2, QStringLiteral("Hlavní záznam odpovědí"))
      << check(2, MenuItem::Povolendoplujchozznamu11, QStringLiteral("Doplňkový záznam odpovědí 1"))
      << check(2, MenuItem::Povolendoplujchozznamu21, QStringLiteral("Doplňkový záznam odpovědí 2")) << separator(1);
    m << item(1, MenuItem::Audiozdroj1, QStringLiteral("Audio zdroj"))
      << radio(2, MenuItem::Audiozdrojzdisku1, QStringLiteral("Audio zdroj z disku"), "cdd")
      << radio(2, MenuItem::AudiozdrojzCD1, QStringLiteral("Audio zdroj z CD/DVD..."), "cdd");
    m << separator(1)
      << addedLater(item(1, MenuItem::SpeakMissingLesson1, QStringLiteral("Namluvit chybějící záznamy lekce...")))
      << addedLater(item(1, MenuItem::SpeakMissingPair1, QStringLiteral("Namluvit chybějící záznamy celého páru...")));
    // The flags combine: the entry is checkable, belongs to no group and so toggles on its own,
    // and its row also waits for the late pass.
    m << addedLater(check(1, MenuItem::SpeakOnTheFly1, QStringLiteral("Namlouvat chybějící záznamy při přehrávání")));

    // Nastavení
    m << item(0, MenuItem::Nastaven1, QStringLiteral("Nastavení"));
    m << item(1, MenuItem::Psmopanelutzekaodpovd1, QStringLiteral("Písmo panelu otázek a odpovědí"))
      << item(2, MenuItem::Otzek1, QStringLiteral("Otázek..."))
      << item(2, MenuItem::Odpovd2, QStringLiteral("Odpovědí..."))
      << item(2, MenuItem::dkupsemnhotestu1, QStringLiteral("Řádku zápisu odpovědi..."));
    // This submenu goes one level deeper: Pehled1 and dekzpisuzznamu1 are headings at level 2,
    // each followed by its own question and answer font entries at level 3.
    m << item(1, MenuItem::Psmopanelupehledatiskovchsestav1, QStringLiteral("Písmo panelu přehledů a tiskových sestav"))
      << item(2, MenuItem::Pehled1, QStringLiteral("Přehled")) << item(3, MenuItem::Otzek3, QStringLiteral("Otázek..."))
      << item(3, MenuItem::Odpovd1, QStringLiteral("Odpovědí..."))
      << item(2, MenuItem::dekzpisuzznamu1, QStringLiteral("Řádek zápisu záznamu"))
      << item(3, MenuItem::Otzek4, QStringLiteral("Otázek..."))
      << item(3, MenuItem::Odpovd4, QStringLiteral("Odpovědí..."));
    // The two users appear here for the third time, after E11 and E21 in the view menu and User11
    // and User21 in the test selection. All six entries are computed, so no row supplies their
    // captions.
    m << item(1, MenuItem::Zmnajmnauivatele1, QStringLiteral("Změna jména uživatele"))
      << computed(item(2, MenuItem::User12, QStringLiteral("Uživatel 1")))
      << computed(item(2, MenuItem::User22, QStringLiteral("Uživatel 2"))) << separator(1);
    // Import1 is hidden here; the import command in sight is Import2 in the first menu. The hidden
    // entries still take rows, so removing one would move the rows behind it.
    m << item(1, MenuItem::Nulovnpotadel1, QStringLiteral("Nulování počitadel"))
      << hiddenItem(1, MenuItem::Import1, QStringLiteral("Import..."))
      << hiddenItem(1, MenuItem::Zakdovnsouboru1, QStringLiteral("Zakódování souboru"))
      << hiddenItem(1, MenuItem::PevedenL2naunicode1, QStringLiteral("Převedení L2 na unicode")) << separator(1);
    m << item(1, MenuItem::ProgramLanguage1, QStringLiteral("Program Language"));
    // The name is made from the caption, so English gives English1. Spaces are dropped so that a
    // caption of two words would still give a name in one piece. The shared langstat group makes
    // the choice exclusive, and it is also the mark by which mainWindowSlotList() puts these rows
    // first.
    for (const QString& language : programLanguageNames()) {
        MenuEntry e{2, QString(language).remove(QLatin1Char(' ')) + QStringLiteral("1"), language};
        e.checkable = true;
        e.group = QStringLiteral("langstat");
        m << e;
    }
    m << hiddenItem(1, MenuItem::Systemfunctions1, QStringLiteral("System functions"))
      << item(2, MenuItem::EnabledLanguages1, QStringLiteral("Enabled Languages"));
    // The same languages again as independent switches: no group is set, so several can be checked
    // at once. The suffix 3 keeps English3 apart from English1; with equal names findMenuEntry()
    // would only ever reach the first, and two rows would share a key. Without the langstat group,
    // these get their rows in plain menu order.
    for (const QString& language : programLanguageNames()) {
        MenuEntry e{3, QString(language).remove(QLatin1Char(' ')) + QStringLiteral("3"), language};
        e.checkable = true;
        m << e;
    }
    // Back at level 2, these are siblings of EnabledLanguages1 under the hidden heading
    // Systemfunctions1. Only the two entries at level 3 belong to MySQLFunctions1.
    m << item(2, MenuItem::ResourceInsertGrouping1, QStringLiteral("Resource Insert Grouping"))
      << item(2, MenuItem::ResourceUpdateDistributions1, QStringLiteral("Resource Update Distributions"))
      << item(2, MenuItem::MySQLFunctions1, QStringLiteral("MySQL Functions (MySQL Run)"))
      << item(3, MenuItem::ImportfromSQLite1, QStringLiteral("Import from SQLite..."))
      << item(3, MenuItem::LanguageCompilation1, QStringLiteral("Language Compilation..."))
      << item(2, MenuItem::RandomResults1, QStringLiteral("RandomResults"))
      << check(2, MenuItem::RedLinesActivation1, QStringLiteral("Red Lines Activation"));

    // Nápověda
    m << item(0, MenuItem::Npovda1, QStringLiteral("Nápověda"))
      << item(1, MenuItem::Pruvodce1, QStringLiteral("Průvodce"))
      << item(1, MenuItem::Oprogramu1, QStringLiteral("O programu..."));
    return m;
}

// The lesson argument carries the window number the row is stored under: 1 when left out, 8 for
// messages and late additions. Nothing looks for a key that is already in the list, so a repeated
// key simply adds a second row.
void appendSlot(WindowSlotList& list, const QString& key, const QString& czech, int lesson = 1)
{
    list.entries.append({key, czech, lesson});
}

} // namespace

// The position carries the meaning: a language's number is its index plus one, so Czech at index 7
// is number 8. Both language loops in buildMenu() walk this list, so a name inserted in the middle
// would change the numbers and the rows of those behind it.
const QStringList& programLanguageNames()
{
    static const QStringList names = {
        QStringLiteral("English"),    QStringLiteral("French"),    QStringLiteral("German"),
        QStringLiteral("Spanish"),    QStringLiteral("Japanese"),  QStringLiteral("Chinese"),
        QStringLiteral("Polish"),     QStringLiteral("Czech"),     QStringLiteral("Finnish"),
        QStringLiteral("Hebrew"),     QStringLiteral("Estonian"),  QStringLiteral("Dutch"),
        QStringLiteral("Italian"),    QStringLiteral("Korean"),    QStringLiteral("Lithuanian"),
        QStringLiteral("Latvian"),    QStringLiteral("Hungarian"), QStringLiteral("Norwegian"),
        QStringLiteral("Portuguese"), QStringLiteral("Romanian"),  QStringLiteral("Russian"),
        QStringLiteral("Greek"),      QStringLiteral("Slovak"),    QStringLiteral("Swedish"),
        QStringLiteral("Turkish"),    QStringLiteral("Ukrainian"), QStringLiteral("Thai")};
    return names;
}

// The table is built on the first call and then kept unchanged, so references and pointers to its
// entries stay valid while the program runs. Being a local static, it is complete for whichever
// caller comes first, whatever order the source files are initialised in.
const QList<MenuEntry>& mainMenuEntries()
{
    static const QList<MenuEntry> entries = buildMenu();
    return entries;
}

// Searches from the front and returns the first match. The result points into the static table, so
// the caller must not delete it. Separators have an empty name, so an empty argument yields the
// first separator and not nullptr.
const MenuEntry* findMenuEntry(const QString& name)
{
    for (const MenuEntry& e : mainMenuEntries())
        if (e.name == name)
            return &e;
    return nullptr;
}

// The order also fixes the order of the panel title rows in mainWindowSlotList(), so a panel
// inserted in the middle shifts rows. Each panel has two texts: the title here, keyed by the
// dock's name, and the caption of its view menu entry, keyed by that entry's name. Changing one
// leaves the other as it is.
const QList<SidePanel>& sidePanels()
{
    // Menu synchronisation walks them in this order.
    static const QList<SidePanel> panels = {
        {DockPanel::XVyber, MenuItem::Vbr1, QStringLiteral("SelE"), QStringLiteral("Výběr"), true},
        {DockPanel::XNastaveni, MenuItem::est2, QStringLiteral("TstE"), QStringLiteral("Test"), true},
        {DockPanel::XAudio, MenuItem::Audio1, QStringLiteral("AudE"), QStringLiteral("Audio"), true},
        {DockPanel::XDatabase, MenuItem::Zpis1, QStringLiteral("WrtE"), QStringLiteral("Zápis"), false},
        {DockPanel::XGramm, MenuItem::Panelgramatiky1, QStringLiteral("BsvE"), QStringLiteral("Gramatika"), true},
        {DockPanel::XStat, MenuItem::Statistika2, QStringLiteral("StaE"), QStringLiteral("Statistika"), false},
        {DockPanel::XCond, MenuItem::Podmnky1, QStringLiteral("CondE"), QStringLiteral("Podmínky"), false},
        {DockPanel::XDiagram, MenuItem::Diagram1, QStringLiteral("ChartE"), QStringLiteral("Diagram"), false},
        {DockPanel::XColors, MenuItem::Barvy2, QStringLiteral("ColorsE"), QStringLiteral("Barvy"), false},
        {DockPanel::XData, MenuItem::Data1, QStringLiteral("DataE"), QStringLiteral("Data"), true},
        {DockPanel::XStatus, MenuItem::Stav1, QStringLiteral("StatusE"), QStringLiteral("Stav"), false},
    };
    return panels;
}

// Builds a fresh list on each call and returns it by value. Counted from 0, the 27 languages take
// rows 0 to 26, ProgramLanguage1 row 27 and the seven top-level menus rows 28 to 34, so the first
// ordinary entry, Pidnnovhojazyka1, has row 35. Tool bar, panels and messages follow, then the
// later additions.
WindowSlotList mainWindowSlotList()
{
    WindowSlotList list;
    list.window = QStringLiteral("TForm1");
    const QList<MenuEntry>& menu = mainMenuEntries();

    // The language items come first, then "Program Language" and the top-level menus.
    for (const MenuEntry& e : menu)
        if (e.group == QLatin1String("langstat"))
            appendSlot(list, e.name, e.czech);
    // Added by hand because the entry sits at level 1 and has no langstat group, so neither the
    // loop above nor the one below picks it up. The general loop further down leaves it out by
    // name, which avoids a second row.
    appendSlot(list, QStringLiteral("ProgramLanguage1"), QStringLiteral("Program Language"));
    for (const MenuEntry& e : menu)
        if (e.level == 0)
            appendSlot(list, e.name, e.czech);
    for (const MenuEntry& e : menu) {
        // Top-level menus, language items and ProgramLanguage1 already have their rows, separators
        // have no text, computed captions come from elsewhere, and slotAtEnd entries wait for the
        // late pass. The hidden flag is not tested, so hidden entries get rows too.
        if (e.level == 0 || e.separator() || e.computed || e.slotAtEnd || e.group == QLatin1String("langstat") ||
            e.name == QLatin1String("ProgramLanguage1"))
            continue;
        appendSlot(list, e.name, e.czech);
    }

    // Tool bar.
    const char* const buttons[8][3] = {
        {"SpeedButton1", "Chybně", "Chybná odpověď"},
        {"SpeedButton2", "Další", "Další otázka"},
        {"SpeedButton3", "Správně", "Správná odpověď"},
        {"SpeedButton4", "Zobrazení", "Zobrazení odpovědi"},
        {"SpeedButton5", "Stop", "Ukončení testu"},
        {"SpeedButton6", "Start", "Zahájení testu"},
        {"SpeedButton7", "Test", "Panel otázek a odpovědí"},
        {"SpeedButton8", "Přehled", "Panel přehledů a tiskových sestav"},
    };
    // Each button gives two adjacent rows, SpeedButton1 and then SpeedButton1.hint, so the eight
    // buttons take sixteen. The keys are plain ASCII and can be read as Latin-1; the texts hold
    // letters such as ě, which Latin-1 lacks, so they must be decoded as UTF-8.
    for (const auto& b : buttons) {
        appendSlot(list, QString::fromLatin1(b[0]), QString::fromUtf8(b[1]));
        appendSlot(list, QString::fromLatin1(b[0]) + QStringLiteral(".hint"), QString::fromUtf8(b[2]));
    }
    appendSlot(list, QStringLiteral("ComboBox1.hint"), QStringLiteral("Výběr jazyka"));
    appendSlot(list, QStringLiteral("ComboBox1Label"), QStringLiteral("Jazyk:"));

    // Side panels and the settings notebook.
    for (const SidePanel& p : sidePanels())
        appendSlot(list, dockPanelName(p.dock), p.czech);
    appendSlot(list, QStringLiteral("PairListLabel"), QStringLiteral("Jazykové páry:"));
    appendSlot(list, QStringLiteral("CHANGE_LANGUAGE_LISTBOX.hint"), QStringLiteral("Výběr aktivního jazykového páru"));
    appendSlot(list, QStringLiteral("NxTabSheet1"), QStringLiteral("Výběr testu"));
    appendSlot(list, QStringLiteral("NxTabSheet2"), QStringLiteral("Parametry"));
    appendSlot(list, QStringLiteral("NxTabSheet3"), QStringLiteral("Audio"));
    appendSlot(list, QStringLiteral("NxTabSheet4"), QStringLiteral("Statistika"));
    // The print-preview text names the third work area and the bar's third entry.
    appendSlot(list, QStringLiteral("PrintPreviewText"), QStringLiteral("Náhled tisku"));
    appendSlot(list, QStringLiteral("NxOutlookBar1.hint"), QStringLiteral("Pracovní plocha"));

    // Message texts, read when a message is shown.
    const char* const messages[][2] = {
        {"x_EndOfTest", "Konec testu"},
        {"x_Words", "Slovíčka"},
        {"x_Phrases", "Fráze"},
        {"x_Grammar", "Gramatika"},
        {"x_Exercises", "Cvičení"},
        {"x_Special", "Ostatní"},
        {"x_PRE", "Opravdu změnit téma záznamu na "},
        {"x_REA", "?"},
        {"x_LSS", "Opravdu přesunout záznam do lekce"},
        {"x_REL", "?"},
        {"x_FIL", "Vyplňte prosím oba texty záznamu."},
        {"x_NEW", "Pro nový záznam vyplňte prosím oba texty."},
        {"x_DEL", "Opravdu smazat tento záznam?"},
        {"x_User1", "Uživatel 1"},
        {"x_User2", "Uživatel 2"},
        {"x_Null", "Nulování počitadel nelze vrátit zpět. Pokračovat?"},
        {"x_Pswerr", "Chybné heslo. Zkusit znovu?"},
        {"x_Rights", "správné odpovědi"},
        {"x_Bads", "chybné odpovědi"},
        {"x_AllLessons", "všechny lekce"},
        {"x_AT", "ostatní"},
        {"x_L", "lekce"},
        {"x_ALLT", "všechna témata"},
        {"x_Wordsx", "slovíčka"},
        {"x_FRA", "fráze"},
        {"x_GRA", "gramatika"},
        {"x_EXC", "cvičení"},
        {"x_FNCC", "Vynulovat počitadla pro uživatele"},
        {"x_REALLY", "Opravdu?"},
        {"x_RR", "Správně"},
        {"x_BB", "Chybně"},
        {"x_POK", "Počet správně"},
        {"x_PER", "Počet chybně"},
        {"x_EXP", "Export"},
        {"x_Permitt", "Povolit nahrávání hlavního záznamu otázek?"},
        {"x_PERMS", "Povolit nahrávání doplňkového záznamu otázek?"},
        {"x_P2", "Povolit nahrávání hlavního záznamu odpovědí?"},
        {"x_P3", "Povolit nahrávání doplňkového záznamu odpovědí 1?"},
        {"x_P4", "Povolit nahrávání doplňkového záznamu odpovědí 2?"},
        {"x_AUI", "Záznam"},
        {"x_AUE", "již existuje. Přepsat?"},
        {"x_NOID", "Není vybrán žádný záznam."},
        {"x_WAV", "Audio stopa"},
        {"x_0", "Zleva doprava"},
        {"x_1", "Zprava doleva"},
        {"x_2", "Zprava doleva bez zarovnání"},
        {"x_3", "Zprava doleva pouze čtení"},
    };
    // Messages go under 8, not under the default 1. Spaces at the end belong to the text: x_PRE
    // ends in one, while x_REA is a lone question mark, so a translation should keep such edges.
    for (const auto& m : messages)
        appendSlot(list, QString::fromLatin1(m[0]), QString::fromUtf8(m[1]), 8);
    // Both functions append to the same list, so the number of rows they add decides where the
    // following ones begin.
    appendPanelSlots(list);
    appendReportPanelSlots(list);
    // Messages of the audio devices, set-up packages, the maker's MySQL link and printing;
    // added after the panels so that the rows before them keep their places.
    // Messages of the audio devices, set-up packages, the maker's MySQL link and the
    // clips of deleted records; added after the panels so that the rows before them
    // keep their places.
    const char* const laterMessages[][2] = {
        {"x_NoMicrophone", "Není k dispozici žádné vstupní zvukové zařízení (mikrofon)."},
        {"x_InputNotOpened", "Vstupní zvukové zařízení nelze otevřít."},
        {"x_NoSpeaker", "Není k dispozici žádné výstupní zvukové zařízení."},
        {"x_OutputFormat", "Výstupní zvukové zařízení nepodporuje formát zvukového souboru."},
        {"x_OutputNotOpened", "Výstupní zvukové zařízení nelze otevřít."},
        {"x_TemplateNotPcm", "Šablona nahrávky není zvukový soubor PCM."},
        {"x_NoPackageDb", "Databáze balíčku nebyla nalezena: "},
        {"x_MySQLPassword", "Heslo uživatele %1:"},
        {"x_MySQLNoPassword", "MySQL: heslo nebylo zadáno."},
        // The export dialog's formats, each under its own name.
        {"x_FilterAll", "Všechny formáty"},
        {"x_FilterXls", "Tabulka"},
        {"x_FilterHtml", "Tabulka HTML"},
        {"x_FilterTxt", "Text v Unicode"},
        {"x_FilterTxc", "Kódovaný text"},
        {"x_PrintNotStarted", "Tiskovou úlohu se nepodařilo spustit"},
        {"x_ClipsNotMoved",
         "Tyto zvukové záznamy se nepodařilo přesunout do složky \"deleted\", zůstaly na svém místě:"},
        {"x_DbMissing", "Soubor databáze nebyl nalezen. Obnovte jej ze zálohy, nebo znovu spusťte instalaci programu, "
                        "která nainstaluje dodanou databázi: "},
        {"x_DbDamaged", "Soubor databáze je poškozený nebo prázdný. Obnovte jej ze zálohy, nebo jej smažte a znovu "
                        "spusťte instalaci programu, která nainstaluje dodanou databázi: "},
        {"x_DbReadOnly",
         "Do souboru databáze nelze zapisovat. Program zobrazí jeho obsah, ale nic neuloží: ani odpovědi, ani "
         "počitadla, ani nastavení. Chcete-li svou práci ukládat, povolte zápis do souboru a spusťte program znovu: "},
        {"x_LockFailed", "Program nelze spustit, protože nemůže zamknout svou databázi proti druhému spuštění. "
                         "Zkontrolujte, že datovou složku i soubor databáze v ní lze číst: "},
        {"x_LessonsBeyond", "Jazykový pár „%1“ obsahuje záznamy s číslem lekce nad 10000 nebo jiným než číslo. "
                            "Přehled je ukazuje, seznamy lekcí je nenabízejí."},
    };
    // Marks such as %1 stand for a value, the user in x_MySQLPassword or the language pair in
    // x_LessonsBeyond. Texts that end in a colon and a space leave room for a detail behind them.
    // A translation has to keep both.
    for (const auto& m : laterMessages)
        appendSlot(list, QString::fromLatin1(m[0]), QString::fromUtf8(m[1]), 8);
    appendGuidanceSlots(list);
    // What the window reports of the database backups, then the menu entries added
    // later, then the backup restore's failure.
    appendSlot(list, QStringLiteral("x_BackupNotWritten"),
               QStringLiteral("Denní zálohu se nepodařilo uložit; v práci můžete pokračovat: "), 8);
    // Collects the six entries wrapped by addedLater(), from Import2 to SpeakOnTheFly1, in menu
    // order. Wrapping a further entry that stands earlier in the menu would push the later ones,
    // and the rows added after this loop, down by one.
    for (const MenuEntry& e : menu)
        if (e.slotAtEnd)
            appendSlot(list, e.name, e.czech, 8);
    appendSlot(list, QStringLiteral("x_BackupNotRestored"), QStringLiteral("Zálohu se nepodařilo obnovit: "), 8);
    appendAnswerDiffSlots(list);
    appendSpokenClipSlots(list);
    appendProgressSlots(list);
    appendSlot(
        list, QStringLiteral("x_DbFolderReadOnly"),
        QStringLiteral("Do složky s databází nelze zapisovat, a databáze ji potřebuje, aby mohla bezpečně ukládat "
                       "změny. Program zobrazí obsah databáze, ale nic neuloží: ani odpovědi, ani počitadla, ani "
                       "nastavení. Chcete-li svou práci ukládat, povolte zápis do složky a spusťte program znovu: "),
        8);
    // A long export's progress.
    appendSlot(list, QStringLiteral("x_ExportProgress"), QStringLiteral("Exportování záznamů: %1"), 8);
    // This is the last row. A further text goes below it, since one added higher up would move the
    // rows that follow.
    appendSlot(list, QStringLiteral("x_ExportCancel"), QStringLiteral("Zrušit"), 8);
    return list;
}
