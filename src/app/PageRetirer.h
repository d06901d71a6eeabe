#pragma once

class Clip;
class QObject;

// Deletes a page the router has taken off the stage, but only once the one-shot work it started
// (fades and glides with completion calls, timers with a count) has run out: the page's handler
// may still be on the stack, and its completions may still touch its own fields. A page still
// waiting when the owner goes (the app ends) is deleted with it.
void RetirePage(Clip* page, QObject* owner);
