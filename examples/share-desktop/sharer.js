// The first process: shares the main display.
'use strict';

const engine = require('./meeting').joinAs('sharer');

const display = engine.scGetDesktopList().find(({ primary }) => primary);
if (!display) throw new Error('there is no display to share');

engine.scSetCaptureFps(30);
if (engine.scShareDesktop(display.id) !== 0) throw new Error('the display could not be shared');
process.send(display);
