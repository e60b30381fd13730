/*
 * Gives the script and the switches the same values as their member initialisers.
 */
#include "game/widgets/HXObject.h"

void HXObject::setInitialState() {
    inCloseup = false;
    script.clear();
    active = false;
    shown = true;
    busy = false;
    selectable = false;
}
