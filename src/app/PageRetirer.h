#pragma once

class Clip;

// Deletes a page the router has taken off the stage, but only once the one-shot work it started
// (fades and glides with completion calls, timers with a count) has run out: the page's handler
// may still be on the stack, and its completions may still touch its own fields.
void RetirePage(Clip* page);
