// Hears a global hot key whichever application has the keyboard: Ctrl+Shift+H, until it has been pressed as often
// as asked for.
//
//   node node_modules/halvoran/examples/hot-keys/main.js [presses]
'use strict';

const os = require('node:os');
const path = require('node:path');
const windows = require('halvoran/remotewindowmanager');

const PRESSES = Number(process.argv[2] ?? 3);
const CTRL_SHIFT = { ctrlKey: true, altKey: false, shiftKey: true, metaKey: false };
const H = 72; // a keyboard event's keyCode

windows.init(path.join(os.homedir(), '.halvoran-example', `${process.pid}`), 0);
let presses = 0;
windows.on('ON_HOT_KEY_EVENT', (modifiers, key, state) => {
  if (state === 1) return console.log(`Ctrl+Shift+H is down`);
  console.log(`Ctrl+Shift+H is up: ${++presses} of ${PRESSES}`);
  if (presses === PRESSES) process.exit(0);
});
if (windows.registerHotKeyObserver(CTRL_SHIFT, H) !== 0) throw new Error('the hot key cannot be watched');
console.log(`Press Ctrl+Shift+H ${PRESSES} times.`);

process.on('SIGINT', () => process.exit(130));
process.on('SIGTERM', () => process.exit(143));
