/*
 * Answers the main window's request for the About dialog, creating it on first use and applying
 * the program language before each opening, so a language changed in between shows up.
 */
#include "SubsystemWiring.h"

#include "AboutBox.h"
#include "Lang.h"

#include "localisation/AboutBoxSlots.h"

#include <QPointer>
#include <memory>

void SubsystemWiring::buildAbout()
{
    // The handler shares this pointer across calls; QPointer turns null if the dialog is
    // destroyed, and the next request then makes a new one.
    auto box = std::make_shared<QPointer<TAboutBox>>();
    connect(&w_, &TForm1::dialogRequested, this, [this, box](MenuItem item) {
        if (item != MenuItem::Oprogramu1)
            return;
        if (!*box) {
            // Made once and kept for the run, like every dialog window.
            *box = new TAboutBox(&w_);
            (*box)->setWindowModality(Qt::ApplicationModal);
        }
        guarded([&] { w_.programLanguage().APPLNGCHNG_D(aboutBoxSlotList(), AboutBoxWindowNumber, *box); });
        (*box)->open();
    });
}
